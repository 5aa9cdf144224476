/*
 * Keeps the categories in order and fills them from two XML sources through one parser. The
 * catalogue creates categories, while the properties file only sets the folders of those already
 * there, so the catalogue has to be read first. In both, "name" and "path" are siblings, and
 * m_pCurrent carries the category from one to the next.
 */
#include "model/CCategoryList.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "model/CCategory.h"
#include "model/XmlElementReader.h"

namespace {
const QString kSection = QStringLiteral("categories");
const QString kName = QStringLiteral("name");
const QString kPath = QStringLiteral("path");
const QString kAll = QStringLiteral("All");
} // namespace

CCategoryList::CCategoryList() = default;

CCategoryList::~CCategoryList() = default;

CCategory* CCategoryList::Add(const QString& name)
{
    // The list holds pointers, so the returned address stays valid when the vector grows, until
    // Clear or the list's destruction.
    m_Categories.push_back(std::make_unique<CCategory>(name));
    return m_Categories.back().get();
}

CCategory* CCategoryList::GetByName(const QString& name) const
{
    for (const auto& category : m_Categories) {
        if (category->m_strName == name)
            return category.get();
    }
    return nullptr;
}

CCategory* CCategoryList::GetByIndex(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_Categories[static_cast<size_t>(index)].get();
}

int CCategoryList::GetSize() const
{
    return static_cast<int>(m_Categories.size());
}

void CCategoryList::Clear()
{
    // Points into the list without owning, so it must not outlive the categories.
    m_pCurrent = nullptr;
    m_Categories.clear();
}

void CCategoryList::InitBase(QXmlStreamReader& reader)
{
    if (m_Categories.empty())
        Add(kAll);
    m_pCurrent = nullptr;
    parseCategories(reader, true);
}

void CCategoryList::InitProp(QXmlStreamReader& reader)
{
    m_pCurrent = nullptr;
    parseCategories(reader, false);
}

void CCategoryList::parseCategories(QXmlStreamReader& reader, bool bBase)
{
    while (!XmlElementReader::AtSectionEnd(reader, kSection)) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == kName) {
            // The element parsers are called with the reader one token past the start tag.
            reader.readNext();
            parseCategory(reader, bBase);
        } else if (reader.name() == kPath) {
            reader.readNext();
            parseCategoryPath(reader);
        }
    }
}

void CCategoryList::parseCategory(QXmlStreamReader& reader, bool bBase)
{
    // A name without text selects nothing, so the path after it cannot reach an earlier category.
    m_pCurrent = nullptr;
    QString name;
    if (!XmlElementReader::TakeElementText(reader, name))
        return;
    // A name that the properties file has but the list lacks gives null, and its path is then
    // dropped.
    m_pCurrent = bBase ? Add(name) : GetByName(name);
}

void CCategoryList::parseCategoryPath(QXmlStreamReader& reader)
{
    QString path;
    if (XmlElementReader::TakeElementText(reader, path) && m_pCurrent)
        m_pCurrent->m_strPath = path;
}

void CCategoryList::Save(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(kSection);
    for (const auto& category : m_Categories) {
        // The name goes first because parsing applies a path to the name before it.
        writer.writeTextElement(kName, category->m_strName);
        writer.writeTextElement(kPath, category->m_strPath);
    }
    writer.writeEndElement();
}
