#pragma once

#include "common/Result.h"
#include "params/ParameterSet.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace lf {

class XmlDocument;
namespace xml {
class ChildIndex;
class Node;
} // namespace xml

// The 44 elements of ParGen.xml in file order, each with its text as written
// for these parameters.
QList<QPair<QString, QString>> parameterElements(const ParameterSet &parameters);

// Reads the parameters below root (the document's first node, whatever it
// is) in one walk over its children: each element on its own with its own
// default, the band before the data rate, the payload recomputed, Wi-Fi DHCP
// always cleared.
ParameterSet readParameters(const xml::Node &root);
// The same from the root's children already indexed (xml::ChildIndex of
// root), for a caller that reads other values from them too.
ParameterSet readParameters(const xml::ChildIndex &values);

// Loads ParGen.xml: a missing file gives the defaults; a file that cannot be
// read or is not well-formed XML fails with its path, the reason and the line.
Result<ParameterSet> loadParameterFile(const QString &path);

// The same for the bytes of a ParGen.xml that exists; pathForMessages names it
// in the failure.
Result<ParameterSet> parseParameterFile(const QByteArray &bytes, const QString &pathForMessages);

// Rebuilds the document: root Par_Gen, the version comment after it, the 44
// elements in order.
void writeParameters(const ParameterSet &parameters, XmlDocument &document);

// Writes ParGen.xml whole, replacing the old file in one step.
Status saveParameterFile(const ParameterSet &parameters, const QString &path);

} // namespace lf
