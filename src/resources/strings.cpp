// strings.cpp: the string table. Texts are UTF-8 here; the platform hands them to the program in
// Windows-1251. String 322 begins with the byte 1, the mark by which a "moved from" note is told from
// other row texts.
#include "resources/resid.h"
#include "resources/twinres.h"

const ResString TwinlookStrings[] = {
    {StrCaption, "Twinlook"},
    {StrFileFilter,
     "Файлы .INI(*.INI)|*.ini|Текстовые файлы(*.TXT)|*.txt|Пакетные файлы(*.BAT)|*.bat|"
     "Все файлы(*.*)|*.*|"},
    {StrOpenLeftTitle, "Открыть левый файл"},
    {StrOpenRightTitle, "Открыть правый файл"},
    {StrBtnSearch, "&Поиск"},
    {StrBtnReturn, "Воз&врат"},
    {StrBtnEdit, "&Редактор"},
    {StrBtnIniMode, "&Режим INI"},
    {StrBtnDiffs, "&Отличия"},
    {StrBtnExit, "В&ыход"},
    {StrMovedFrom, "\x01Сдвиг со строки %d"},
    {StrMovedTo, "Сдвиг на строку %d"},
    {StrLeftFile, "Левый файл"},
    {StrRightFile, "Правый файл"},
    {StrNewer, "новее"},
    {StrNoMemory, "Недостаточно памяти"},
    {StrNoServer, "Невозможно установить сервер"},
    {StrTooManyFiles, "Пропущено слишком много файлов"},
    {StrNoSections, "Файл не содержит разделов; возможно, не .INI"},
    {StrNoTempFile, "Невозможно открыть временный файл для сортировки или отмены изменений."},
    {StrSearchEnd, "Поиск в этом направлении закончен"},
    {StrComparePage, "Сравнение"},
    {StrAdded, "Добавлено:"},
    {StrMoved, "Перемещено:"},
    {StrDeleted, "Удалено:"},
    {StrExcludeNote, "С этого момента выбранные строки будут исключены."},
    {StrNoteCaption, "Примечание:"},
    {StrFileFacts, "   %ld байт  %s   %s"},
    {StrPrintedAt, " на %s в %s"},
    {StrEofMark, "<EOF>"},
    {StrCannotStart, "Не удалось запустить %s."},
    {StrPaneFull, "Внимание: Нельзя загрузить файл целиком. Сохранение может вызвать потерю данных."},
    {StrStartEnded, "%s: программа сразу завершилась с ошибкой"},
    {StrStartOpensItself,
     "%s: такие файлы по умолчанию открывает сам Twinlook. Выберите для них другое приложение или "
     "задайте редактор в переменной TWINLOOK_EDITOR"},
    {StrUsage,
     "Вызов: twinlook [-s] [--newer=left|right] [--] [ЛЕВЫЙ_ФАЙЛ [ПРАВЫЙ_ФАЙЛ]]\n"
     "  -s или /s — режим сервера: программой управляют по DDE\n"
     "  --newer=left или --newer=right — новее левый или правый файл, независимо от дат\n"
     "  --help — эта подсказка;  --version — версия программы\n"
     "  -- — дальше только имена файлов\n"
     "Имя, начинающееся с \"/\", — имя файла, а не ключ."},
    {StrUnknownSwitch, "неизвестный ключ %s"},
    {StrBadNewer, "ключ --newer принимает только left или right: %s"},
    {StrFolderGiven, "%s — папка; сравнивать можно только файлы"},
    {StrArgNoFile, "нет такого файла"},
    {StrArgNoFolder, "нет такой папки"},
    {StrArgNoAccess, "нет права читать файл"},
    {StrArgNotOpened, "файл не открывается"},
    {StrVersion, "Twinlook 8.0"},
    {StrSaveFailed, "Файл %s не сохранён: %s"},
    {StrCauseNoRight, "нет права записи в файл или в его папку."},
    {StrCauseNotFile, "это не обычный файл."},
    {StrCauseNoFolder, "такой папки нет."},
    {StrCauseWriteFailed, "запись не удалась (возможно, на диске нет места). Прежний текст файла сохранён."},
    {StrCauseNoBackup, "негде сохранить копию прежнего текста, а без неё файл не переписывается."},
    {StrCauseReadOnlyFs, "файловая система, на которой он лежит, доступна только для чтения."},
    {StrCauseImmutable, "файл помечен как неизменяемый, и менять его нельзя, пока метка не снята."},
    {StrChangedOnDisk, "Файл %s изменён на диске после сравнения. Записать новый текст поверх него?"},
    {StrSaveSettledNew,
     "Сохранение файла %s было прервано, но новый текст успел записаться целиком. Файл оставлен как есть."},
    {StrSaveSettledOld, "Сохранение файла %s было прервано. Файлу возвращён прежний текст."},
    {StrSaveUnsettled,
     "Сохранение файла %s было прервано, и вернуть файлу прежний текст не удалось. Прежний текст сохранён в %s. "
     "Пока эта копия не удалена, сообщение будет повторяться при каждом запуске."},
    {StrPipeSilent, "Из %s за 5 секунд не пришло ничего: в этот канал никто не пишет."},
    {StrPipeUnending, "%s не закончился за 5 секунд, и его текст не сравнивается."},
    {StrScanNoMemory, "Twinlook: недостаточно памяти"},
    {StrScanOpen1, "Twinlook: нельзя открыть файл 1"},
    {StrScanOpen2, "Twinlook: нельзя открыть файл 2"},
    {StrScanRead, "Twinlook: ошибка чтения файла"},
    {StrScanEmpty, "Twinlook: ошибка чтения файла, возможно, он пуст"},
    {StrScanStopped, "Twinlook: процесс остановлен вызывом"},
    {StrScanLongLine, "Twinlook: строка слишком длинная, м.б. файл двоичный"},
    {StrScanTooBig, "Twinlook: файл велик для обработки"},
};
const int TwinlookStringCount = sizeof(TwinlookStrings) / sizeof(TwinlookStrings[0]);
