#pragma once

#include <QImage>

class CPictureSet;

// A review sheet of every picture, each on the colour of the surface it sits on in the program, enlarged
// pixel for pixel beside its real size, with its file name.
class CContactSheet
{
public:
    // The sheet for all pictures of the set plus the entries read back from the encoded icon file.
    static QImage Render(const CPictureSet& set, int nScale);
};
