#pragma once

#include <QString>

// The progress of a transfer as a person reads it, in the current language:
// "112 MB of 310 MB · 8.4 MB/s · 24 s left". Sizes count in units of 1024, as the console does.
class CTransferText
{
public:
    // `done` of `total` bytes (total below 0: unknown) at `bytesPerSecond`. Without a total the
    // text names the bytes and the speed only; without a speed it names no time left.
    static QString Format(qint64 done, qint64 total, qint64 bytesPerSecond);
    // A byte count: "900 B", "512 kB", "8.4 MB", "112 MB", "1.2 GB".
    static QString Size(qint64 bytes);
    // A time span: "24 s", "3 min 20 s", "2 h 5 min".
    static QString Duration(qint64 seconds);
};
