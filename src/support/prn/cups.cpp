// cups.cpp: the print-cups module (prncups.h): the scheduler's queues and the submission of a job,
// through libcups.
#include <cups/cups.h>

#include <string>
#include <vector>

#include "support/prn/prncups.h"

// The value of the name attribute `name` in each group of an IPP answer to `operation`.
static std::vector<std::string> AskScheduler(ipp_op_t operation, const char* name)
{
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, name);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    std::vector<std::string> values;
    for (ipp_attribute_t* found = ippFindAttribute(response, name, IPP_TAG_NAME); found;
         found = ippFindNextAttribute(response, name, IPP_TAG_NAME))
        values.push_back(ippGetString(found, 0, nullptr));
    ippDelete(response);
    return values;
}

// cupsGetDests would do, but it also browses the network for printers (DNS-SD); the scheduler's
// own lists are asked for instead.
static void Queues(std::vector<std::string>* names, std::string* defaultName)
{
    *names = AskScheduler(IPP_OP_CUPS_GET_PRINTERS, "printer-name");
    std::vector<std::string> fallback = AskScheduler(IPP_OP_CUPS_GET_DEFAULT, "printer-name");
    *defaultName = fallback.empty() ? "" : fallback[0];
}

static int PrintFile(const char* destination, const char* file, const char* title,
                     const std::vector<PrnCupsOption>& options, std::string* error)
{
    cups_option_t* set = nullptr;
    int count = 0;
    for (const PrnCupsOption& option : options)
        count = cupsAddOption(option.name, option.value, count, &set);
    int job = cupsPrintFile(destination, file, title, count, set);
    cupsFreeOptions(count, set);
    if (job == 0)
        *error = cupsLastErrorString();
    return job;
}

extern "C" __attribute__((visibility("default"))) const PrnCupsCalls* PrnCupsGetCalls(void)
{
    static const PrnCupsCalls calls = {Queues, PrintFile};
    return &calls;
}
