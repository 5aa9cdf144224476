/*
 * Writes each line to its stream at once and copies it to the log, if one is set. Out uses the
 * duplicate made by TakeStandardOutput, or plain stdout when there is none.
 */
#include "cli/CCliOutput.h"

#include "core/CMyLog.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
FILE* st_pResults = nullptr;
CMyLog* st_pLog = nullptr;

void writeLine(FILE* stream, const QString& text)
{
    if (st_pLog)
        st_pLog->WriteString((stream == stderr ? "stderr: " : "stdout: ") + text);
    const QByteArray bytes = (text + "\n").toUtf8();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    fflush(stream);
}
} // namespace

void CCliOutput::TakeStandardOutput()
{
    if (st_pResults)
        return;
    // Text still buffered would otherwise end up in /dev/null after the dup2 below.
    fflush(stdout);
    const int results = dup(STDOUT_FILENO);
    const int nothing = open("/dev/null", O_WRONLY);
    if (results < 0 || nothing < 0) {
        if (results >= 0)
            close(results);
        if (nothing >= 0)
            close(nothing);
        return; // everything stays on standard output
    }
    // Programs started later must not inherit the duplicate and hold a reader's pipe open.
    fcntl(results, F_SETFD, FD_CLOEXEC);
    st_pResults = fdopen(results, "w");
    dup2(nothing, STDOUT_FILENO);
    close(nothing);
}

void CCliOutput::Out(const QString& text)
{
    writeLine(st_pResults ? st_pResults : stdout, text);
}

void CCliOutput::Err(const QString& text)
{
    writeLine(stderr, text);
}

void CCliOutput::SetLog(CMyLog* pLog)
{
    st_pLog = pLog;
}
