#include "archive/CZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <zip.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/CDirListing.h"

namespace {
// The MS-DOS attribute of a folder, which readers that do not know Unix modes look at.
const zip_uint32_t kDosFolderAttribute = 0x10;
// How many names the temporary file may try before the folder counts as unwritable.
const int kTemporaryNameTries = 8;
// The end of a temporary archive's name: "." + the archive's name + "." + a random number + this.
const QString kTemporarySuffix = QStringLiteral(".part");

// Archives inside the archive are compressed already: deflating them again costs time and saves
// nothing (zip does the same for these names).
bool IsStoredAsIs(const QByteArray& name)
{
    return name.toLower().endsWith(".zip");
}

zip_uint32_t UnixAttributes(const struct stat& info)
{
    zip_uint32_t attributes = zip_uint32_t(info.st_mode) << 16;
    if (S_ISDIR(info.st_mode))
        attributes |= kDosFolderAttribute;
    return attributes;
}

// A name for the log: text where it decodes, every stray byte and control character as "\xNN".
QString Printable(const QByteArray& path)
{
    QString text;
    for (const QChar c : CDirListing::Printable(path)) {
        if (c.category() == QChar::Other_Control)
            text += "\\x" + QString::number(c.unicode(), 16).toUpper().rightJustified(2, '0');
        else
            text += c;
    }
    return text;
}

// The target of the link at `path` as the system holds it; false with errno set when unreadable.
bool ReadLink(const QByteArray& path, qint64 sizeHint, QByteArray* target)
{
    QByteArray buffer(int(std::max<qint64>(sizeHint, 64)) + 1, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.constData(), buffer.data(), size_t(buffer.size()));
        if (length < 0)
            return false;
        if (length < buffer.size()) {
            *target = buffer.left(int(length));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}
} // namespace

CZipWriter::CZipWriter(const QString& archive) : m_strArchive(QFileInfo(archive).absoluteFilePath()) {}

CZipWriter::~CZipWriter()
{
    Discard();
}

bool CZipWriter::Open()
{
    if (QFileInfo(m_strArchive).isDir())
        return Fail("cannot write " + m_strArchive + ": it is a folder");
    const QFileInfo target(m_strArchive);
    RemoveLeftovers(target);
    QString reason;
    for (int attempt = 0; attempt < kTemporaryNameTries && m_strTemporary.isEmpty(); ++attempt) {
        const QString candidate = target.dir().filePath(
            "." + target.fileName() + "." + QString::number(QRandomGenerator::global()->generate(), 16) +
            kTemporarySuffix);
        QFile file(candidate);
        // A new file of the usual mode (as the user's umask allows); an existing one is never taken.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            m_strTemporary = candidate;
        else
            reason = file.errorString();
    }
    if (m_strTemporary.isEmpty())
        return Fail("cannot write in " + target.path() + ": " + reason);

    int error = 0;
    m_pZip = zip_open(QFile::encodeName(m_strTemporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!m_pZip) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, error);
        const QString text = QString::fromLocal8Bit(zip_error_strerror(&zipError));
        zip_error_fini(&zipError);
        RemoveTemporary();
        return Fail("cannot write " + m_strArchive + ": " + text);
    }
    // The library asks between the chunks it writes whether to go on.
    zip_register_cancel_callback_with_state(m_pZip, &CZipWriter::CancelCallback, nullptr, this);
    return true;
}

bool CZipWriter::AddTree(const QString& baseFolder, const QString& relativePath)
{
    if (!m_pZip)
        return Fail("the archive is not open");
    const QByteArray name = QFile::encodeName(QDir::cleanPath(relativePath));
    for (const QByteArray& part : name.split('/')) {
        const QString problem = NameProblem(part);
        if (!problem.isEmpty())
            return Fail("cannot pack " + Printable(name) + ": " + problem);
    }
    return AddEntry(QFile::encodeName(QDir::cleanPath(baseFolder)) + '/' + name, name);
}

bool CZipWriter::AddEntry(const QByteArray& path, const QByteArray& name)
{
    if (StopAsked())
        return false;
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        return Fail("cannot pack " + Printable(path) + ": " + CDirListing::SystemError(errno));
    if (S_ISREG(info.st_mode))
        return AddFile(path, name, info);
    if (S_ISLNK(info.st_mode))
        return AddLink(path, name, info);
    if (!S_ISDIR(info.st_mode))
        return Fail("cannot pack " + Printable(path) + ": not a file, folder or link");
    if (!AddFolder(path, name, info))
        return false;

    QVector<CDirListing::Entry> entries;
    QString error;
    if (!CDirListing::List(path, &entries, &error))
        return Fail("cannot pack " + Printable(path) + ": " + error);
    std::sort(entries.begin(), entries.end(),
              [](const CDirListing::Entry& a, const CDirListing::Entry& b) { return a.name < b.name; });
    for (const CDirListing::Entry& entry : entries) {
        const QByteArray entryPath = path + '/' + entry.name;
        const QString problem = NameProblem(entry.name);
        if (!problem.isEmpty())
            return Fail("cannot pack " + Printable(entryPath) + ": " + problem);
        if (!AddEntry(entryPath, name + '/' + entry.name))
            return false;
    }
    return true;
}

bool CZipWriter::AddFolder(const QByteArray& path, const QByteArray& name, const struct stat& info)
{
    Q_UNUSED(path)
    const zip_int64_t index = zip_dir_add(m_pZip, name.constData(), ZIP_FL_ENC_UTF_8);
    if (index < 0)
        return FailWithArchiveError(name);
    return SetAttributes(index, name, info);
}

bool CZipWriter::AddFile(const QByteArray& path, const QByteArray& name, const struct stat& info)
{
    zip_error_t error;
    zip_error_init(&error);
    // The file is opened only while the archive is written, one at a time.
    zip_source_t* source = zip_source_file_create(path.constData(), 0, 0, &error);
    if (!source) {
        const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        return Fail("cannot pack " + Printable(path) + ": " + text);
    }
    zip_error_fini(&error);
    const zip_int64_t index = zip_file_add(m_pZip, name.constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return FailWithArchiveError(name);
    }
    if (IsStoredAsIs(name) && zip_set_file_compression(m_pZip, zip_uint64_t(index), ZIP_CM_STORE, 0) != 0)
        return FailWithArchiveError(name);
    return SetAttributes(index, name, info);
}

bool CZipWriter::AddLink(const QByteArray& path, const QByteArray& name, const struct stat& info)
{
    QByteArray target;
    if (!ReadLink(path, info.st_size, &target))
        return Fail("cannot pack " + Printable(path) + ": " + CDirListing::SystemError(errno));
    // The library frees the copy once the archive is written.
    void* data = std::malloc(size_t(std::max<qint64>(target.size(), 1)));
    if (!data)
        return Fail("cannot pack " + Printable(path) + ": out of memory");
    std::memcpy(data, target.constData(), size_t(target.size()));
    zip_source_t* source = zip_source_buffer(m_pZip, data, zip_uint64_t(target.size()), 1);
    if (!source) {
        std::free(data);
        return FailWithArchiveError(name);
    }
    const zip_int64_t index = zip_file_add(m_pZip, name.constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return FailWithArchiveError(name);
    }
    if (zip_set_file_compression(m_pZip, zip_uint64_t(index), ZIP_CM_STORE, 0) != 0)
        return FailWithArchiveError(name);
    return SetAttributes(index, name, info);
}

bool CZipWriter::SetAttributes(qint64 index, const QByteArray& name, const struct stat& info)
{
    const auto entry = zip_uint64_t(index);
    if (zip_file_set_external_attributes(m_pZip, entry, 0, ZIP_OPSYS_UNIX, UnixAttributes(info)) != 0 ||
        zip_file_set_mtime(m_pZip, entry, info.st_mtime, 0) != 0)
        return FailWithArchiveError(name);
    ++m_nEntries;
    return true;
}

bool CZipWriter::Commit()
{
    if (!m_pZip)
        return Fail("the archive is not open");
    if (StopAsked()) {
        Discard();
        return false;
    }
    // The library removes an archive without entries instead of writing it.
    if (m_nEntries == 0) {
        Discard();
        return Fail("nothing to pack into " + m_strArchive);
    }
    // The library writes a file of its own beside the temporary one and renames it onto that.
    if (zip_close(m_pZip) != 0) {
        const zip_error_t* error = zip_get_error(m_pZip);
        m_bStopped = m_bStopped || zip_error_code_zip(error) == ZIP_ER_CANCELLED;
        const QString text = QString::fromLocal8Bit(zip_error_strerror(const_cast<zip_error_t*>(error)));
        Discard();
        return m_bStopped ? false : Fail("cannot write " + m_strArchive + ": " + text);
    }
    m_pZip = nullptr;
    if (std::rename(QFile::encodeName(m_strTemporary).constData(),
                    QFile::encodeName(m_strArchive).constData()) != 0) {
        const QString text = CDirListing::SystemError(errno);
        RemoveTemporary();
        return Fail("cannot write " + m_strArchive + ": " + text);
    }
    m_strTemporary.clear();
    return true;
}

void CZipWriter::Discard()
{
    if (m_pZip) {
        zip_discard(m_pZip);
        m_pZip = nullptr;
    }
    RemoveTemporary();
}

QString CZipWriter::NameProblem(const QByteArray& name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return QStringLiteral("no name for an archive entry");
    const QString text = QString::fromUtf8(name);
    if (text.toUtf8() != name)
        return QStringLiteral("the name is no UTF-8 text");
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("the name holds control characters");
    }
    return QString();
}

bool CZipWriter::StopAsked()
{
    if (m_pStop && m_pStop->load())
        m_bStopped = true;
    return m_bStopped;
}

bool CZipWriter::Fail(const QString& error)
{
    if (m_strError.isEmpty())
        m_strError = error;
    return false;
}

bool CZipWriter::FailWithArchiveError(const QByteArray& name)
{
    return Fail("cannot pack " + Printable(name) + ": " + QString::fromLocal8Bit(zip_strerror(m_pZip)));
}

void CZipWriter::RemoveLeftovers(const QFileInfo& target)
{
    // A run that was killed (or lost its power) could not remove its temporary files: its own and the
    // one the library writes beside it. They bear the target's name, so the next run for it sweeps
    // them; links and folders of such names are not ours and stay. The name is matched as it is, never
    // as a wildcard pattern, so "[1]" in it matches no other file.
    const QRegularExpression leftover("^" + QRegularExpression::escape("." + target.fileName() + ".") +
                                      "[0-9a-f]+" + QRegularExpression::escape(kTemporarySuffix) +
                                      "(\\..+)?$");
    const QDir folder = target.dir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (leftover.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}

void CZipWriter::RemoveTemporary()
{
    if (m_strTemporary.isEmpty())
        return;
    QFile::remove(m_strTemporary);
    m_strTemporary.clear();
}

int CZipWriter::CancelCallback(zip* archive, void* writer)
{
    Q_UNUSED(archive)
    return static_cast<CZipWriter*>(writer)->StopAsked() ? 1 : 0;
}
