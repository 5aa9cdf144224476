/*
 * Looks texts up in one fixed translation context through QCoreApplication.
 */
#include "core/KvAtom.h"

#include <QCoreApplication>

QString KvAtom::translate(const char* text)
{
    return QCoreApplication::translate("TrevolanMainWindow", text);
}
