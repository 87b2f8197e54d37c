// For benchmarks: a run must never stop on a message box, so any message ends it as a failure.
#pragma once

#include "platform/MessageService.h"

#include <cstdio>
#include <cstdlib>

class FailingMessages : public platform::MessageService
{
public:
    void showError(const QString &text) override { fail(text); }
    bool askYesNo(const QString &text) override { return fail(text), false; }
    void showGeneralError(const QString &text) override { fail(text); }

private:
    [[noreturn]] static void fail(const QString &text)
    {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
        std::exit(1);
    }
};
