#pragma once

#include <QString>

#include <memory>
#include <vector>

class CCategory;
class QXmlStreamReader;
class QXmlStreamWriter;

// The ordered categories of the catalogue, "All" first. Owns them.
class CCategoryList
{
public:
    CCategoryList();
    ~CCategoryList();
    CCategoryList(const CCategoryList&) = delete;
    CCategoryList& operator=(const CCategoryList&) = delete;

    // Appends a new category named `name` (duplicates allowed) and returns it.
    CCategory* Add(const QString& name);
    // The first category named exactly `name`, or none.
    CCategory* GetByName(const QString& name) const;
    // The category at `index`, or none outside the list.
    CCategory* GetByIndex(int index) const;
    int GetSize() const;
    // Destroys every category and empties the list.
    void Clear();

    // Reads the catalogue's "categories" section (the reader stands after its start element): creates
    // "All" first when the list is still empty, then one category per "name" with its "path".
    void InitBase(QXmlStreamReader& reader);
    // Reads the properties file's "categories" section: each "name" selects the first category of that
    // name and its "path" sets that category's folder.
    void InitProp(QXmlStreamReader& reader);
    // The section reader; bBase is true for the catalogue.
    void parseCategories(QXmlStreamReader& reader, bool bBase);
    // A "name" element: creates (catalogue) or selects (properties) the current category.
    void parseCategory(QXmlStreamReader& reader, bool bBase);
    // A "path" element: sets the current category's folder.
    void parseCategoryPath(QXmlStreamReader& reader);
    // Writes the "categories" element: name and path of every category, in list order.
    void Save(QXmlStreamWriter& writer) const;

    // The category the element parsers are filling; none before the first name.
    CCategory* m_pCurrent = nullptr;

private:
    std::vector<std::unique_ptr<CCategory>> m_Categories;
};
