/*
 * Carries a stop signal from the handler to the event loop through a pipe: Handler writes the
 * signal number, the notifier wakes the loop, and ReadSignalSlot emits the Qt signal. The pipe is
 * static because a signal handler gets no object.
 */
#include "cli/CStopSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

int CStopSignals::st_Pipe[2] = {-1, -1};

namespace {
const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
} // namespace

CStopSignals::CStopSignals(QObject* parent) : QObject(parent)
{
    if (pipe(st_Pipe) != 0)
        return;
    for (int fd : st_Pipe)
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    // A write to a full pipe must fail at once, or the handler would block the program it
    // interrupted.
    fcntl(st_Pipe[1], F_SETFL, O_NONBLOCK);
    m_pNotifier = new QSocketNotifier(st_Pipe[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CStopSignals::ReadSignalSlot);

    struct sigaction action = {};
    action.sa_handler = &CStopSignals::Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int nSignal : kStopSignals)
        sigaction(nSignal, &action, nullptr);
}

CStopSignals::~CStopSignals()
{
    // The handlers go before the descriptors are closed, so none can write to a closed one.
    for (int nSignal : kStopSignals)
        signal(nSignal, SIG_DFL);
    for (int& fd : st_Pipe) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

void CStopSignals::Handler(int nSignal)
{
    // Only what is safe inside a signal handler: one byte into the pipe.
    const unsigned char byte = static_cast<unsigned char>(nSignal);
    if (st_Pipe[1] >= 0) {
        const ssize_t written = write(st_Pipe[1], &byte, 1);
        Q_UNUSED(written)
    }
}

void CStopSignals::ReadSignalSlot()
{
    unsigned char byte = 0;
    if (read(st_Pipe[0], &byte, 1) != 1)
        return;
    // Later signals are still read, which empties the pipe, but are not announced again.
    if (m_nSignal != 0)
        return; // the stop is under way
    m_nSignal = byte;
    emit SignalStopRequested(m_nSignal);
}
