#pragma once

#include <QString>

#include <memory>
#include <vector>

class CDataset;
class QXmlStreamReader;
class QXmlStreamWriter;

// The data set names of the catalogue, in file order. Owns its records.
class CDatasetList
{
public:
    CDatasetList();
    ~CDatasetList();
    CDatasetList(const CDatasetList&) = delete;
    CDatasetList& operator=(const CDatasetList&) = delete;

    // Appends a data set named `name` and returns it.
    CDataset* Add(const QString& name);
    // The data set at `index`, or none outside the list.
    CDataset* GetByIndex(int index) const;
    // The first data set named exactly `name`, or none.
    CDataset* GetByName(const QString& name) const;
    int GetSize() const;
    // Destroys every record and empties the list.
    void Clear();

    // Reads the catalogue's "datasets" section (the reader stands after its start element): the list is
    // emptied, then every "name" appends one data set.
    void InitBase(QXmlStreamReader& reader);
    // Reads the properties file's "datasets" section: names are only looked up; nothing changes.
    void InitProp(QXmlStreamReader& reader);
    // The section reader; bBase is true for the catalogue.
    void parseDatasets(QXmlStreamReader& reader, bool bBase);
    // A "name" element: appends (catalogue) or looks up (properties) the current data set.
    void parseDataset(QXmlStreamReader& reader, bool bBase);
    // Writes the "datasets" element with one "name" per data set, in list order.
    void Save(QXmlStreamWriter& writer) const;

    // The data set the element parser last appended or found; none before the first name.
    CDataset* m_pCurrent = nullptr;

private:
    std::vector<std::unique_ptr<CDataset>> m_Datasets;
};
