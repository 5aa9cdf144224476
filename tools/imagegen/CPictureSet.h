#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>

class QPainter;

// One picture of the program: its file name, its pixel size, how it is painted, and the colour of the
// surface the program shows it on (used for the contact sheet).
struct SPicture
{
    QString strFileName;
    QSize size;
    std::function<void(QPainter&, const QSize&)> paint;
    QColor backdrop;
};

// Every picture the program embeds, and the program icon file built from the emblem.
class CPictureSet
{
public:
    // The icon file's name and the sizes of its entries.
    static const QString st_strIconFileName;
    static QList<int> IconSizes();

    // Builds the list of pictures.
    CPictureSet();

    // The pictures in the order the contact sheet shows them.
    const QVector<SPicture>& Pictures() const { return m_vecPictures; }

    // Paints one picture into a transparent image of its size, antialiased.
    static QImage Render(const SPicture& picture);

    // The emblem at every icon size, smallest first.
    static QList<QImage> IconImages();

    // Writes every picture as PNG and the icon file into strFolder (which must exist). Returns false
    // and sets *pError at the first file that cannot be written.
    bool WriteAll(const QString& strFolder, QString* pError) const;

private:
    void AddCategoryIcons();
    void AddToolButtons();
    void AddTitleButtons();
    void AddStateIcons();
    void AddRowButtons();
    void AddArrowsAndLogos();
    void Add(const QString& strFileName, const QSize& size,
             std::function<void(QPainter&, const QSize&)> paint, const QColor& backdrop);

    QVector<SPicture> m_vecPictures;
};
