#ifndef NEUBEGINN_H
#define NEUBEGINN_H

#include <QByteArray>
#include <QFileDevice>
#include <QHash>
#include <QString>

class TestUmgebung;

// What a window shared by several cases needs to start each case over: the
// files below the test's folder as they were when the window was built, and
// none of the answers, boxes or choosers of the case before. Files added
// since are removed, changed or removed ones written again with their
// permissions; folders are left as they are.
class Neubeginn
{
public:
    void Merken(const QString& wurzel);
    void Zuruecksetzen(TestUmgebung& u) const;

private:
    QString mWurzel;
    struct Datei {
        QByteArray inhalt;
        QFileDevice::Permissions rechte;
    };
    QHash<QString, Datei> mDateien;
};

#endif
