/*
 * Loads the product catalogue, overlays a properties file's values on it and writes such values
 * back out. InitBase builds a fresh list, and InitProp then changes products already there, so it
 * must run second. Both share parseProducts, which treats the section as a flat run of elements: a
 * name sets m_pCurrent, and the field elements after it write to that product until the next name.
 */
#include "model/CProductList.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

#include "model/CCategory.h"
#include "model/CProduct.h"
#include "model/XmlElementReader.h"

namespace {
const QString kSection = QStringLiteral("products");
const QString kDatasetsSection = QStringLiteral("datasets");
const QString kName = QStringLiteral("name");
const QString kUpdate = QStringLiteral("update");
const QString kDataset = QStringLiteral("dataset");
const QString kProductPath = QStringLiteral("product_path");
const QString kRegistryKey = QStringLiteral("registry_key");
const QString kInstallPath = QStringLiteral("install_path");
const QString kCycleInfoPath = QStringLiteral("cycle_info_path");
const QString kRemoveFile = QStringLiteral("remove_file");
const QString kCategory = QStringLiteral("category");
const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

// The only categories whose products this platform keeps.
bool isXPlaneCategory(const QString& category)
{
    return CCategory::XPlaneVersion(category) != 0;
}

// Categories that a properties file can move a product into and that drop it.
bool isDroppedByProperties(const QString& category)
{
    return category == QLatin1String("FSX") || category == QLatin1String("FS2004") ||
           category == QLatin1String("Prepar3D");
}
} // namespace

CProductList::CProductList() = default;

CProductList::~CProductList() = default;

CProduct* CProductList::Add(const QString& name)
{
    // The vector holds pointers, so the returned address stays valid while the list grows or is
    // sorted, until the product is removed.
    m_Products.push_back(std::make_unique<CProduct>(name));
    return m_Products.back().get();
}

CProduct* CProductList::GetByIndex(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_Products[static_cast<size_t>(index)].get();
}

CProduct* CProductList::GetByName(const QString& name) const
{
    for (const auto& product : m_Products) {
        if (product->m_strName == name)
            return product.get();
    }
    return nullptr;
}

int CProductList::GetSize() const
{
    return static_cast<int>(m_Products.size());
}

int CProductList::GetUpdateListCount() const
{
    return static_cast<int>(std::count_if(m_Products.begin(), m_Products.end(),
                                          [](const auto& product) { return product->m_bUpdate; }));
}

void CProductList::SortList()
{
    // A stable sort with the same comparison gives exactly the order of repeated adjacent exchanges
    // (which never swap equal names), without their quadratic cost on long catalogues.
    std::stable_sort(m_Products.begin(), m_Products.end(),
                     [](const auto& left, const auto& right) { return left->m_strName < right->m_strName; });
}

void CProductList::Clear()
{
    m_pCurrent = nullptr;
    m_Products.clear();
}

template <typename Predicate> void CProductList::RemoveProductsIf(Predicate drop)
{
    // One pass: erasing one product after the other would move the rest of the list each time.
    const auto dropped = [this, &drop](const std::unique_ptr<CProduct>& product) {
        if (!drop(*product))
            return false;
        // remove_if asks once for each product, while it is still alive, so the pointer can be
        // reset here before the product is destroyed.
        if (m_pCurrent == product.get())
            m_pCurrent = nullptr;
        return true;
    };
    m_Products.erase(std::remove_if(m_Products.begin(), m_Products.end(), dropped), m_Products.end());
}

void CProductList::InitBase(QXmlStreamReader& reader)
{
    Clear();
    parseProducts(reader, true);
    // Waits until the section is read, because a product exists from its name element on and gets
    // its category from a later one.
    RemoveProductsIf([](const CProduct& product) { return !isXPlaneCategory(product.m_strCategory); });
    SortList();
}

void CProductList::InitProp(QXmlStreamReader& reader)
{
    m_pCurrent = nullptr;
    m_FirstByName.clear();
    m_FirstByName.reserve(GetSize());
    // Walks backwards because insert replaces an existing entry: with A1, B, A2, where A1 and A2
    // share a name, A2 goes in first and A1 then takes its place, the same choice GetByName makes.
    for (auto it = m_Products.rbegin(); it != m_Products.rend(); ++it)
        m_FirstByName.insert((*it)->m_strName, it->get());
    parseProducts(reader, false);
    // Emptied before products are dropped, since its raw pointers would outlive them. No new sort
    // is needed: this pass never adds or renames a product.
    m_FirstByName.clear();
    RemoveProductsIf([](const CProduct& product) { return isDroppedByProperties(product.m_strCategory); });
}

void CProductList::parseProducts(QXmlStreamReader& reader, bool bBase)
{
    // Also stops at a datasets element and leaves the reader standing on it. Nesting is not
    // tracked, so an element counts by its name alone.
    while (!XmlElementReader::AtSectionEnd(reader, kSection) && reader.name() != kDatasetsSection) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QString element = reader.name().toString();
        if (element == kName) {
            // Steps from the start tag to the token after it, normally the text, before the
            // handler takes it; the other branches do the same.
            reader.readNext();
            parseProductName(reader, bBase);
        } else if (element == kUpdate) {
            reader.readNext();
            parseProductUpdate(reader);
        } else if (element == kDataset) {
            reader.readNext();
            parseProductDataset(reader);
        } else if (element == kProductPath) {
            reader.readNext();
            parseProductProductPath(reader);
        } else if (element == kRegistryKey) {
            reader.readNext();
            parseProductRegistryKey(reader);
        } else if (element == kInstallPath) {
            reader.readNext();
            parseProductInstallPath(reader);
        } else if (element == kCycleInfoPath) {
            reader.readNext();
            parseProductCycleInfoPath(reader);
        } else if (element == kRemoveFile) {
            reader.readNext();
            parseProductRemoveFilePath(reader);
        } else if (element == kCategory) {
            reader.readNext();
            parseProductCategory(reader);
        }
    }
}

bool CProductList::TakeFieldText(QXmlStreamReader& reader, QString& text) const
{
    // The text is taken first, so the reader is treated alike when there is no product. An empty
    // element gives false and leaves the product's earlier value as it was.
    return XmlElementReader::TakeElementText(reader, text) && m_pCurrent;
}

void CProductList::parseProductName(QXmlStreamReader& reader, bool bBase)
{
    // A name without text selects nothing, so its fields cannot reach an earlier product.
    m_pCurrent = nullptr;
    QString name;
    if (!XmlElementReader::TakeElementText(reader, name))
        return;
    // Repeated catalogue names each make their own product; a properties name that is not in the
    // list gives none, and the fields of that record are then ignored.
    m_pCurrent = bBase ? Add(name) : FindPropertiesProduct(name);
}

CProduct* CProductList::FindPropertiesProduct(const QString& name) const
{
    // The index is empty outside InitProp or when the list is empty, and the plain search covers
    // both; a name missing from the index yields a null pointer.
    return m_FirstByName.isEmpty() ? GetByName(name) : m_FirstByName.value(name);
}

void CProductList::parseProductUpdate(QXmlStreamReader& reader)
{
    QString text;
    // Only the exact text true ticks the product; TRUE or 1 unticks it. Going through SetUpdate
    // announces the change and lets the install group follow.
    if (TakeFieldText(reader, text))
        m_pCurrent->SetUpdate(text == kTrue);
}

void CProductList::parseProductDataset(QXmlStreamReader& reader)
{
    // The first data set of a product wins, so the properties file cannot rename the catalogue's.
    QString text;
    if (TakeFieldText(reader, text) && m_pCurrent->m_strDataset.isEmpty())
        m_pCurrent->m_strDataset = text;
}

void CProductList::parseProductProductPath(QXmlStreamReader& reader)
{
    QString text;
    if (TakeFieldText(reader, text))
        m_pCurrent->SetProductPath(text);
}

void CProductList::parseProductRegistryKey(QXmlStreamReader& reader)
{
    QString text;
    if (TakeFieldText(reader, text))
        m_pCurrent->m_strRegistryKey = text;
}

void CProductList::parseProductInstallPath(QXmlStreamReader& reader)
{
    QString text;
    // Appends, so an install_path in a properties file adds to the catalogue's targets instead of
    // replacing them. Save writes none, which keeps a reload from doubling them.
    if (TakeFieldText(reader, text))
        m_pCurrent->AddInstallPath(text);
}

void CProductList::parseProductCycleInfoPath(QXmlStreamReader& reader)
{
    QString text;
    if (TakeFieldText(reader, text))
        m_pCurrent->m_strCycleInfoPath = text;
}

void CProductList::parseProductRemoveFilePath(QXmlStreamReader& reader)
{
    QString text;
    if (TakeFieldText(reader, text))
        m_pCurrent->AddRemoveFilePath(text);
}

void CProductList::parseProductCategory(QXmlStreamReader& reader)
{
    QString text;
    if (TakeFieldText(reader, text))
        m_pCurrent->m_strCategory = text;
}

void CProductList::Save(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(kSection);
    for (const auto& product : m_Products) {
        // The name comes first because it selects the product that the following fields go to when
        // read back. Registry key, install targets, cycle info path and remove files are not
        // written, so a reload takes them from the catalogue.
        writer.writeTextElement(kName, product->m_strName);
        writer.writeTextElement(kUpdate, product->m_bUpdate ? kTrue : kFalse);
        writer.writeTextElement(kDataset, product->m_strDataset);
        writer.writeTextElement(kProductPath, product->m_strProductPath);
        writer.writeTextElement(kCategory, product->m_strCategory);
    }
    writer.writeEndElement();
}
