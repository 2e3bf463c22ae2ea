#ifndef MQTTSTATUSGRUPPE_H
#define MQTTSTATUSGRUPPE_H

#include <QList>
#include <QString>
#include <QtGlobal>

class VykDaten;

// One status group: an element range of one plane of the status image,
// published as one document under its own topic.
class MQTTStatusGruppe
{
public:
    static constexpr int Zeilen = 19;
    static constexpr int GruppenJeZeile = 4;

    MQTTStatusGruppe(const QString& name, const quint8* ebene, int erste, int letzte,
                     int bytes, bool halbbyte);

    QString Topic;
    QString Name;
    const quint8* Ebene;
    int Erste;
    int Letzte;
    int Bytes;        // size of the plane: no byte at or past this index is read
    bool Halbbyte;    // four bits per element (the turnout planes)

    // The active groups in table order: row c, group j is taken when
    // flags[c][j] is set. Names are topic names subscribers rely on, letter
    // for letter (row 0 group 3 is "..._769_896" although it covers 769..1016).
    static QList<MQTTStatusGruppe> Tabelle(const VykDaten& d, const bool (&flags)[Zeilen][GruppenJeZeile]);
};

#endif
