#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class CProduct;
class QXmlStreamReader;
class QXmlStreamWriter;

// The ordered products of the catalogue. Owns them.
class CProductList
{
public:
    CProductList();
    ~CProductList();
    CProductList(const CProductList&) = delete;
    CProductList& operator=(const CProductList&) = delete;

    // Appends a new product named `name` (category "All"; duplicates allowed) and returns it.
    CProduct* Add(const QString& name);
    // The product at `index`, or none outside the list.
    CProduct* GetByIndex(int index) const;
    // The first product named exactly `name`, or none.
    CProduct* GetByName(const QString& name) const;
    int GetSize() const;
    // The number of products selected for the update list.
    int GetUpdateListCount() const;
    // Sorts by name in plain UTF-16 order (case-sensitive, capitals first); equal names keep their order.
    void SortList();
    // Destroys every product and empties the list.
    void Clear();

    // Reads the catalogue's "products" section (the reader stands after its start element) into a new
    // list, keeps only the X-Plane products and sorts them by name.
    void InitBase(QXmlStreamReader& reader);
    // Reads the properties file's "products" section onto the products already listed, then drops the
    // products whose category became "FSX", "FS2004" or "Prepar3D".
    void InitProp(QXmlStreamReader& reader);
    // The section reader; bBase is true for the catalogue.
    void parseProducts(QXmlStreamReader& reader, bool bBase);
    // A "name" element: creates (catalogue) or selects (properties) the current product.
    void parseProductName(QXmlStreamReader& reader, bool bBase);
    // The field elements; each fills the current product and does nothing when there is none.
    void parseProductDataset(QXmlStreamReader& reader);
    void parseProductProductPath(QXmlStreamReader& reader);
    void parseProductRegistryKey(QXmlStreamReader& reader);
    void parseProductInstallPath(QXmlStreamReader& reader);
    void parseProductCycleInfoPath(QXmlStreamReader& reader);
    void parseProductRemoveFilePath(QXmlStreamReader& reader);
    void parseProductCategory(QXmlStreamReader& reader);
    void parseProductUpdate(QXmlStreamReader& reader);
    // Writes the "products" element: name, update, dataset, product_path and category of every product.
    void Save(QXmlStreamWriter& writer) const;

    // The product the field parsers are filling; none before the first name.
    CProduct* m_pCurrent = nullptr;

private:
    // Takes out and destroys every product for which `drop` is true; the others keep their order.
    template <typename Predicate> void RemoveProductsIf(Predicate drop);
    // The product a properties record names: the first with exactly that name, or none. Looked up
    // in m_FirstByName while the properties file is read, so that reading it stays linear.
    CProduct* FindPropertiesProduct(const QString& name) const;
    // Reads one field element's text; true when there is a current product and a non-empty text.
    bool TakeFieldText(QXmlStreamReader& reader, QString& text) const;

    std::vector<std::unique_ptr<CProduct>> m_Products;
    // The first product of every name, while the properties file is read; empty otherwise.
    QHash<QString, CProduct*> m_FirstByName;
};
