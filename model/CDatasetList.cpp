/*
 * Keeps an ordered, owning list of data set names that is filled from one XML section and written
 * back as the same section. InitBase and InitProp share one section loop and differ in the flag
 * that makes a name append a record or merely look one up. Both leave their result in m_pCurrent,
 * a plain pointer into the owned records, so emptying the list has to reset it too.
 */
#include "model/CDatasetList.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "model/CDataset.h"
#include "model/XmlElementReader.h"

namespace {
const QString kSection = QStringLiteral("datasets");
const QString kName = QStringLiteral("name");
} // namespace

CDatasetList::CDatasetList() = default;

// Defined here because deleting the records needs the complete CDataset, which the header only
// forward declares.
CDatasetList::~CDatasetList() = default;

CDataset* CDatasetList::Add(const QString& name)
{
    m_Datasets.push_back(std::make_unique<CDataset>(name));
    // The record has its own heap allocation, so the pointer stays valid when the vector grows.
    return m_Datasets.back().get();
}

CDataset* CDatasetList::GetByIndex(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_Datasets[static_cast<size_t>(index)].get();
}

CDataset* CDatasetList::GetByName(const QString& name) const
{
    for (const auto& dataset : m_Datasets) {
        if (dataset->m_strName == name)
            return dataset.get();
    }
    return nullptr;
}

int CDatasetList::GetSize() const
{
    return static_cast<int>(m_Datasets.size());
}

void CDatasetList::Clear()
{
    m_pCurrent = nullptr;
    m_Datasets.clear();
}

void CDatasetList::InitBase(QXmlStreamReader& reader)
{
    Clear();
    parseDatasets(reader, true);
}

void CDatasetList::InitProp(QXmlStreamReader& reader)
{
    m_pCurrent = nullptr;
    parseDatasets(reader, false);
}

void CDatasetList::parseDatasets(QXmlStreamReader& reader, bool bBase)
{
    while (!XmlElementReader::AtSectionEnd(reader, kSection)) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == kName) {
            reader.readNext();
            parseDataset(reader, bBase);
        }
    }
}

void CDatasetList::parseDataset(QXmlStreamReader& reader, bool bBase)
{
    QString name;
    if (!XmlElementReader::TakeElementText(reader, name))
        return;
    // A properties name that is not in the list sets m_pCurrent to null.
    m_pCurrent = bBase ? Add(name) : GetByName(name);
}

void CDatasetList::Save(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(kSection);
    for (const auto& dataset : m_Datasets)
        writer.writeTextElement(kName, dataset->m_strName);
    writer.writeEndElement();
}
