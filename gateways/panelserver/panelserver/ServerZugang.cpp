/*
 * Holds the listen address, the allowed networks and the connection limit, and reads and writes
 * them as three semicolon-ended lines through TextDatei. Erlaubt normalises a peer address and
 * then checks it against the networks.
 */
#include "panelserver/ServerZugang.h"

#include "files/TextDatei.h"

const char* const ServerZugang::DateiName = "Manager_PanelServerZugang.dat";

ServerZugang::ServerZugang()
    : ListenAdresse(QHostAddress::Any), Netze(StandardNetze())
{
}

QList<QPair<QHostAddress, int>> ServerZugang::StandardNetze()
{
    QList<QPair<QHostAddress, int>> netze;
    for (const char* netz : {"127.0.0.0/8", "::1/128", "10.0.0.0/8", "172.16.0.0/12", "192.168.0.0/16",
                             "169.254.0.0/16", "fe80::/10", "fc00::/7"})
        netze.append(QHostAddress::parseSubnet(QString::fromLatin1(netz)));
    return netze;
}

bool ServerZugang::Lesen(const QString& pfad)
{
    QByteArray inhalt;
    if (!TextDatei::Lesen(pfad, inhalt))
        return false;
    Uebernehmen(inhalt);
    return true;
}

void ServerZugang::Uebernehmen(const QByteArray& inhalt)
{
    const QList<QByteArray> zeilen = TextDatei::Zeilen(inhalt);
    if (!zeilen.isEmpty()) {
        const QList<QByteArray> felder = TextDatei::Felder(zeilen.at(0));
        const QByteArray adresse = felder.isEmpty() ? QByteArray() : felder.at(0).trimmed();
        QHostAddress a;
        // An address that does not parse keeps the previous value.
        if (adresse == "*")
            ListenAdresse = QHostAddress::Any;
        else if (a.setAddress(QString::fromLatin1(adresse)))
            ListenAdresse = a;
    }
    // A second line replaces the whole list. If none of its entries parse, the list stays empty
    // and Erlaubt refuses every peer.
    if (zeilen.size() >= 2) {
        Netze.clear();
        for (const QByteArray& feld : TextDatei::Felder(zeilen.at(1))) {
            const QPair<QHostAddress, int> netz = QHostAddress::parseSubnet(QString::fromLatin1(feld.trimmed()));
            // A failed parse gives a null address, and that entry is skipped.
            if (!netz.first.isNull())
                Netze.append(netz);
        }
    }
    if (zeilen.size() >= 3) {
        const QList<QByteArray> felder = TextDatei::Felder(zeilen.at(2));
        bool ok = false;
        const int n = felder.isEmpty() ? 0 : felder.at(0).trimmed().toInt(&ok);
        // A missing, non-numeric or non-positive count keeps the current limit.
        if (ok && n > 0)
            HoechstVerbindungen = n;
    }
}

QByteArray ServerZugang::Inhalt() const
{
    // Any is written as "*", which Uebernehmen reads back as Any.
    const QByteArray adresse = ListenAdresse == QHostAddress(QHostAddress::Any)
                                   ? QByteArray("*")
                                   : ListenAdresse.toString().toLatin1();
    QByteArray netze;
    for (const auto& netz : Netze)
        netze += netz.first.toString().toLatin1() + '/' + QByteArray::number(netz.second) + ';';
    return TextDatei::ZeilenVerbinden({adresse + ';', netze, QByteArray::number(HoechstVerbindungen) + ';'});
}

bool ServerZugang::Schreiben(const QString& pfad) const
{
    return TextDatei::Schreiben(pfad, Inhalt());
}

QHostAddress ServerZugang::Normal(const QHostAddress& adresse)
{
    bool v4 = false;
    const quint32 ip4 = adresse.toIPv4Address(&v4);
    if (v4)
        return QHostAddress(ip4);
    QHostAddress a = adresse;
    a.setScopeId(QString());
    return a;
}

bool ServerZugang::Erlaubt(const QHostAddress& adresse) const
{
    const QHostAddress a = Normal(adresse);
    // The first matching network allows the peer; an empty list allows no peer.
    for (const auto& netz : Netze)
        if (a.isInSubnet(netz))
            return true;
    return false;
}
