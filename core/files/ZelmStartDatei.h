#ifndef ZELMSTARTDATEI_H
#define ZELMSTARTDATEI_H

#include <QByteArray>

// The small file the local panel program reads at its start: the base names
// of the track plan and of the layout data file, each followed by ';', with
// no line end.
class ZelmStartDatei
{
public:
    static constexpr const char* DateiName = "Zelm_Manager_Start.dat";

    // `name` or `vorgabe` when it is empty, cut at its first '.', then only
    // what follows its last '\' or '/'.
    static QByteArray BasisName(const QByteArray& name, const QByteArray& vorgabe);

    static QByteArray Inhalt(const QByteArray& gleisplanDatei, const QByteArray& datDatei);
};

#endif
