#pragma once

#include <QString>

class QXmlStreamReader;

// The reading steps shared by the sections of the catalogue and properties files.
namespace XmlElementReader {

// True when a section reader must stop: at the end element of `section` or of the root "data", at the
// end of the document, or on a reader error.
bool AtSectionEnd(const QXmlStreamReader& reader, const QString& section);

// The element parser step: the reader stands on the token after an element's start. Unless that token
// is an end element, the end of the document or an error, `text` becomes its trimmed text and the
// reader moves on by one token. True when the token was character data whose trimmed text is not empty.
bool TakeElementText(QXmlStreamReader& reader, QString& text);

} // namespace XmlElementReader
