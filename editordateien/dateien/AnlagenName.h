#ifndef ANLAGENNAME_H
#define ANLAGENNAME_H

#include <QByteArray>
#include <QString>

#include <functional>

// The layout name that names the editor's side files, and their paths in the
// data directory. The name is formed anew at every read and write: the DAT
// name the control program announced when it is a plain file stem, else the
// configured DAT file name without its four-character extension.
//
// The configured name lives in the configuration window, which goes before
// the editor at exit; the last value it gave is kept here so the final writes
// still find it.
class AnlagenName
{
public:
    // Gives the configured DAT file name (e.g. "anlage.dat"); false when it
    // cannot answer any more, then the last name it gave stands.
    std::function<bool(QByteArray&)> Quelle;

    QString Name() const;
    // The name through `namen`, or from the announced DAT name alone when
    // there is no source.
    static QString NameVon(const AnlagenName* namen);
    // Data directory (created when missing), "/", name, ending; empty while
    // the directory table is not filled.
    QString Pfad(const QString& endung) const;
    static QString PfadFuer(const QString& name, const QString& endung);

    // Takes the configured name one last time and stops asking for it.
    void QuelleLoesen();

    // Pure rule, for any pair of names.
    static QString Bilden(const QByteArray& angekuendigt, const QByteArray& konfiguriert);
    // A name from outside that can stand as a file stem inside one directory.
    static bool IstDateiStamm(const QByteArray& name);

private:
    mutable QByteArray mKonfiguriert;
};

#endif
