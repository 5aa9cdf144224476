#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// One entry of a zip archive as its central directory describes it, before anything of it is
// unpacked. The name is kept as the archive's raw bytes: whether it may become a path on disk is
// for CArchiveGate to say.
struct CZipEntry
{
    enum EType
    {
        TypeFile,
        TypeFolder,
        TypeLink
    };

    // Position in the archive.
    quint64 nIndex = 0;
    // The name as stored, unconverted.
    QByteArray rawName;
    // The entry says its name is UTF-8 (general purpose bit 11, or a Unicode path field libzip took).
    bool bUtf8Flag = false;
    EType eType = TypeFile;
    // The unpacked size the archive declares; an entry is never unpacked beyond it.
    quint64 nSize = 0;
    // The size of its packed (and encrypted) data in the archive.
    quint64 nCompressedSize = 0;
    // The Unix mode (permission and file type bits) when the archive was made on Unix; 0 otherwise.
    quint32 nUnixMode = 0;
    QDateTime modified;
    // How the data is packed: the ZIP_CM_* and ZIP_EM_* values, and the checksum the directory holds.
    quint16 nCompression = 0;
    quint16 nEncryption = 0;
    quint32 nCrc = 0;
    // The path below the unpack folder ("CIFP/KJFK.dat", no trailing "/"), set by the gate once the
    // name has passed.
    QString strPath;
    // The raw central directory record, when the archive's directory could be read directly
    // (CZipDirectory); an unpack thread then opens the entry alone.
    QByteArray directoryRecord;
    // For a link: the target text it holds, read by the unpacker when links may be kept.
    QByteArray linkTarget;
};
