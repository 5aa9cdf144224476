/*
 * Small steps for walking a QXmlStreamReader: one tells a section's loop when to stop, the other
 * takes an element's text.
 */
#include "model/XmlElementReader.h"

#include <QXmlStreamReader>

namespace XmlElementReader {

bool AtSectionEnd(const QXmlStreamReader& reader, const QString& section)
{
    if (reader.atEnd() || reader.hasError())
        return true;
    return reader.isEndElement() && (reader.name() == section || reader.name() == QLatin1String("data"));
}

bool TakeElementText(QXmlStreamReader& reader, QString& text)
{
    text.clear();
    if (reader.isEndElement() || reader.isEndDocument() || reader.atEnd() || reader.hasError())
        return false;
    const bool isText = reader.isCharacters();
    if (isText)
        text = reader.text().toString().trimmed();
    // Moves on even past blank text or another token; the text is copied before, as readNext()
    // replaces it.
    reader.readNext();
    return isText && !text.isEmpty();
}

} // namespace XmlElementReader
