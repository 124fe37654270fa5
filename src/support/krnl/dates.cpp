// dates.cpp: DOS dates and times taken apart and written as short texts in the Russian manner
// (day, month, year with dots; a 24-hour clock).
#include "support/krnl/krnl.h"

void KrnUnpackDate(uint16_t date, int16_t* day, int16_t* month, int16_t* year)
{
    *day = (int16_t)(date & 0x1F);
    *month = (int16_t)((date >> 5) & 0x0F);
    *year = (int16_t)(1980 + (date >> 9));
}

void KrnUnpackTime(uint16_t time, int16_t* hours, int16_t* minutes, int16_t* seconds)
{
    *hours = (int16_t)(time >> 11);
    *minutes = (int16_t)((time >> 5) & 0x3F);
    *seconds = (int16_t)((time & 0x1F) * 2);
}

void KrnFormatDate(char* buffer, int16_t day, int16_t month, int16_t year)
{
    wsprintf(buffer, "%02d.%02d.%04d", (int)day, (int)month, (int)year);
}

void KrnFormatTime(char* buffer, int16_t hours, int16_t minutes, int16_t seconds, int16_t withSeconds,
                   int16_t padHours)
{
    int length = wsprintf(buffer, padHours ? "%02d:%02d" : "%d:%02d", (int)hours, (int)minutes);
    if (withSeconds)
        wsprintf(buffer + length, ":%02d", (int)seconds);
}

void KrnFormatDosDateTime(uint16_t date, uint16_t time, int16_t withSeconds, char* dateText, char* timeText)
{
    int16_t day, month, year, hours, minutes, seconds;
    KrnUnpackDate(date, &day, &month, &year);
    KrnUnpackTime(time, &hours, &minutes, &seconds);
    KrnFormatDate(dateText, day, month, year);
    KrnFormatTime(timeText, hours, minutes, seconds, withSeconds, 1);
}
