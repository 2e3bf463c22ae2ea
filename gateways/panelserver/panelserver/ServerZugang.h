#ifndef SERVERZUGANG_H
#define SERVERZUGANG_H

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

// Who may reach the panel server. The panel and app protocols have no login,
// and a screen panel can stop the whole layout, so only peers from the
// configured networks are served. Kept in the system directory:
//   line 1: the listen address and ";" ("*;" for all addresses)
//   line 2: the allowed networks, each as address/prefix and ";"
//   line 3: the most connections served at once and ";" (a file without
//           this line means StandardHoechstVerbindungen)
// The defaults cover loopback and the private, link-local and unique-local
// networks that home and club installations use.
class ServerZugang
{
public:
    static const char* const DateiName;

    ServerZugang();

    // Reads the file; a missing or unreadable file keeps the defaults and
    // false is returned. Entries that do not parse are skipped.
    bool Lesen(const QString& pfad);
    bool Schreiben(const QString& pfad) const;
    void Uebernehmen(const QByteArray& inhalt);
    QByteArray Inhalt() const;

    bool Erlaubt(const QHostAddress& adresse) const;
    // An IPv4 peer on a dual-stack socket shows as ::ffff:a.b.c.d; this
    // gives a.b.c.d, and any other address without its scope.
    static QHostAddress Normal(const QHostAddress& adresse);

    QHostAddress ListenAdresse;
    QList<QPair<QHostAddress, int>> Netze;
    static constexpr int StandardHoechstVerbindungen = 64;
    int HoechstVerbindungen = StandardHoechstVerbindungen;

    static QList<QPair<QHostAddress, int>> StandardNetze();
};

#endif
