#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The entries of one folder exactly as the system lists them, every name as its raw bytes. Qt's own
// listings leave out names that the system's encoding cannot decode (such as the bytes FF FE), so a
// walk that moves or deletes a user's files through them would miss those files; this listing does
// not. Nothing is followed: a symbolic link is listed as the link it is.
class CDirListing
{
public:
    enum EType
    {
        TypeFolder,
        TypeFile,
        TypeLink,
        TypeOther
    };

    struct Entry
    {
        // The name as the system holds it.
        QByteArray name;
        EType eType = TypeOther;
        // The name as text; only meaningful when bDecodable.
        QString strName;
        // The name decodes to text and encodes back to the same bytes.
        bool bDecodable = false;

        bool IsHidden() const { return name.startsWith('.'); }
    };

    // Lists `folder` (its path in the system's encoding) without "." and "..". False, with the
    // system's reason in `error`, when the folder cannot be read.
    static bool List(const QByteArray& folder, QVector<Entry>* entries, QString* error);
    static bool List(const QString& folder, QVector<Entry>* entries, QString* error);

    // What is at `path` (not followed when it is a link); false when nothing is there.
    static bool Stat(const QByteArray& path, EType* type);

    // True when `name` decodes to text that encodes back to the same bytes.
    static bool IsDecodable(const QByteArray& name);
    // A path whose bytes may not decode, readable: valid UTF-8 as text, every other byte as "\xNN".
    static QString Printable(const QByteArray& path);
    // The system's text for the error number `errorNumber` ("No space left on device").
    static QString SystemError(int errorNumber);
};
