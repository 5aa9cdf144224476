/*
 * Stores the name exactly as given, without trimming or checking it.
 */
#include "model/CDataset.h"

CDataset::CDataset(const QString& name) : m_strName(name) {}
