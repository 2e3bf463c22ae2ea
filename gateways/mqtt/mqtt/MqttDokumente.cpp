/*
 * Builds the JSON texts the bridge publishes, each read from the status image in VykDaten at the
 * moment of the call. Every document starts with Kopf, so it opens as {"Zeit":"hh:mm:ss", and
 * Glieder joins the members that follow. Each element answer is a list of topic and text pairs:
 * one message from Einzeln, or none when the number is out of range. BlockInfo appends the
 * FahrreglerInfo documents of the throttle it finds for the block.
 */
#include "mqtt/MqttDokumente.h"

#include "state/VykDaten.h"

namespace {
// Ends in a comma, so the caller must append at least one member and the closing brace.
QString Kopf(const QTime& zeit)
{
    return QStringLiteral("{\"Zeit\":\"%1\",").arg(MqttDokumente::ZeitText(zeit));
}

// Bit n counted from the lowest, as 0 or 1; for example byte 0x28 with n 3 gives 1.
int Bit(quint8 byte, int n)
{
    return (byte >> n) & 1;
}

// Members "key":value, joined by ",".
class Glieder
{
public:
    // Numbers go in unquoted; roh inserts its value as it stands, so the caller must pass finished
    // JSON such as a JsonText result or a quoted literal.
    Glieder& operator()(const char* name, int wert)
    {
        return roh(name, QString::number(wert));
    }
    Glieder& roh(const char* name, const QString& wert)
    {
        // Commas go only between members; a Glieder with no members gives "", which callers turn
        // into "{}".
        if (!mText.isEmpty())
            mText += ',';
        mText += '"' + QLatin1String(name) + "\":" + wert;
        return *this;
    }
    QString Text() const { return mText; }

private:
    QString mText;
};

// Both bounds are inclusive: with the LED ranges 992 is accepted and 993 is not.
bool InBereichen(int n, std::initializer_list<std::pair<int, int>> bereiche)
{
    for (const auto& b : bereiche) {
        if (n >= b.first && n <= b.second)
            return true;
    }
    return false;
}

// For example element "LEDInfo_12" and value "1" give {"Zeit":"..","LEDInfo_12":1} on that
// element's status topic.
QList<MqttDokumente::Nachricht> Einzeln(const QString& element, const QString& wert, const QTime& zeit)
{
    return {{MqttDokumente::StatusTopic(element),
             Kopf(zeit) + '"' + element + "\":" + wert + '}'}};
}

// For example "LEDInfo" and 12 give "LEDInfo_12".
QString ElementName(const QString& name, int nummer)
{
    return name + '_' + QString::number(nummer);
}
}

bool MqttDokumente::LedNummer(int n)
{
    // Numbers between the ranges, such as 1000 or 1993 to 2000, are refused.
    return InBereichen(n, {{1, 992}, {1001, 1992}, {2001, 2992}, {3001, 3992}});
}

bool MqttDokumente::TasterNummer(int n)
{
    return InBereichen(n, {{513, 999}, {1001, 1512}, {2001, 2512}, {3001, 3512}});
}

QString MqttDokumente::ZeitText(const QTime& zeit)
{
    // Zero-padded, so 9:05:03 becomes "09:05:03".
    return QString::asprintf("%02d:%02d:%02d", zeit.hour(), zeit.minute(), zeit.second());
}

QString MqttDokumente::JsonText(const QString& text)
{
    QString s = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': s += QLatin1String("\\\""); break;
        case '\\': s += QLatin1String("\\\\"); break;
        case '\n': s += QLatin1String("\\n"); break;
        case '\r': s += QLatin1String("\\r"); break;
        case '\t': s += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                s += QString::asprintf("\\u%04x", c.unicode());
            else
                s += c;
        }
    }
    return s + '"';
}

QString MqttDokumente::StatusTopic(const QString& element)
{
    // For example "LEDInfo_12" gives "Vyk_Zelm/pub/Status/LEDInfo_12".
    return QLatin1String(Wurzel) + QLatin1String(Status) + element;
}

QString MqttDokumente::StatusDokument(const VykDaten& d, const QTime& zeit)
{
    const QTime& mz = d.Modellzeit.Zeit;
    // An invalid model time is written as 0:0:0; the parts are not zero-padded, so 7:05:00 appears
    // as "7:5:0", unlike "Zeit".
    const int h = mz.isValid() ? mz.hour() : 0;
    const int m = mz.isValid() ? mz.minute() : 0;
    const int s = mz.isValid() ? mz.second() : 0;
    Glieder g;
    // GNH is bit 7 of Steuerstatus; the four train flags are written as numbers.
    g("GNH", (d.Steuerstatus >> 7) & 1)
        ("ZugKS", d.SammelStatus.Kurzschluss)
        ("ZugKL", d.SammelStatus.ZugKlemmt)
        ("ZugVL", d.SammelStatus.ZugVerloren)
        ("ZugZL", d.SammelStatus.ZugZuLang)
        .roh("Vyk-Zeit", QStringLiteral("\"%1:%2:%3\"").arg(h).arg(m).arg(s));
    return Kopf(zeit) + "\"Status\":[{" + g.Text() + "}]}";
}

QString MqttDokumente::JsonStatusGruppe(const QString& name, const quint8* ebene, int erste, int letzte,
                                        int bytes, bool halbbyte, const QTime& zeit)
{
    // Integer division truncates toward zero: a first element of -7 starts
    // at byte 0.
    const int von = halbbyte ? erste / 2 + 1 : erste / 8;
    const int bis = halbbyte ? letzte / 2 + 1 : letzte / 8;
    QStringList werte;
    // The loop starts at byte 0 at the lowest and stops before both bis and bytes; for example bit
    // elements 8 to 64 give von 1 and bis 8, so bytes 1 to 7, and half-byte elements 1 to 10 give
    // bytes 1 to 5.
    for (int i = qMax(von, 0); i < bis && i < bytes; ++i)
        werte << QString::number(ebene[i]);
    // An empty range gives an empty array, "[]".
    return Kopf(zeit) + '"' + name + "\":[" + werte.join(',') + "]}";
}

QList<MqttDokumente::Nachricht> MqttDokumente::LEDInfo(const VykDaten& d, int nummer, const QString& name,
                                                       const QTime& zeit)
{
    // An unaccepted number gives no message at all, not an error document.
    if (!LedNummer(nummer))
        return {};
    return Einzeln(ElementName(name, nummer), QString::number(d.LedLesen(nummer) ? 1 : 0), zeit);
}

QList<MqttDokumente::Nachricht> MqttDokumente::TasterInfo(const VykDaten& d, int nummer, const QString& name,
                                                          const QTime& zeit)
{
    if (!TasterNummer(nummer))
        return {};
    return Einzeln(ElementName(name, nummer), QString::number(d.TasterLesen(nummer) ? 1 : 0), zeit);
}

QList<MqttDokumente::Nachricht> MqttDokumente::FahrstrasseInfo(const VykDaten& d, int nummer,
                                                               const QString& name, const QTime& zeit)
{
    // Routes are accepted from 1 to 999 only.
    if (nummer < 1 || nummer > 999)
        return {};
    return Einzeln(ElementName(name, nummer), QString::number(d.FahrstrasseLesen(nummer)), zeit);
}

QList<MqttDokumente::Nachricht> MqttDokumente::WeicheInfo(const VykDaten& d, int nummer, const QString& name,
                                                          const QTime& zeit)
{
    if (nummer < 1 || nummer > 256)
        return {};
    // "WeicheDigitalInfo" reads turnout nummer + 500, so 3 reads 503; every other name reads the
    // number itself.
    const int weiche = name == QLatin1String("WeicheDigitalInfo") ? nummer + 500 : nummer;
    const int lage = d.WeicheLesen(weiche, 6, false);
    // Selector 6 gives the position: 1 is "a", 2 is "g" and any other value "?"; selectors 5 and 4
    // give Verriegelt and Versperrt as 0 or 1.
    const char* lageText = lage == 1 ? "a" : lage == 2 ? "g" : "?";
    const QString wert = QStringLiteral("[{\"Lage\" : \"%1\",\"Verriegelt\" : %2,\"Versperrt\" : %3}]")
                             .arg(QLatin1String(lageText))
                             .arg(d.WeicheLesen(weiche, 5, false) ? 1 : 0)
                             .arg(d.WeicheLesen(weiche, 4, false) ? 1 : 0);
    return Einzeln(ElementName(name, nummer), wert, zeit);
}

QList<MqttDokumente::Nachricht> MqttDokumente::BlockInfo(VykDaten& d, int nummer, const QString& name,
                                                         int detail, const QTime& zeit)
{
    // Member names in the order of selectors 1 to 8, so selector 3 is written as "KU".
    static const char* const Glied[8] = {"Be", "MBe", "KU", "ZVl", "ZzL", "Zkl", "F", "FRF"};
    Glieder g;
    for (int auswahl = 1; auswahl <= 8; ++auswahl)
        g(Glied[auswahl - 1], d.BlockStatusLesen(nummer, auswahl));
    QList<Nachricht> liste = Einzeln(ElementName(name, nummer), '{' + g.Text() + '}', zeit);
    // Block 0 is no block: every record without a train holds 0, so a
    // search would name an unrelated throttle.
    if (nummer >= 1) {
        const int fr = d.FahrreglerZuBlockSuchen(nummer);
        if (fr >= 1)
            liste += FahrreglerInfo(d, fr, name, nummer, detail, zeit);
    }
    return liste;
}

QList<MqttDokumente::Nachricht> MqttDokumente::FahrreglerInfo(VykDaten& d, int fahrregler, const QString& name,
                                                              int block, int detail, const QTime& zeit)
{
    // Throttle documents found through a block are named after it, so block 5 gives "<name>_5_FR";
    // otherwise the throttle number is used.
    const QString basis = block >= 1 ? ElementName(name, block) + "_FR" : ElementName(name, fahrregler);
    QList<Nachricht> liste;

    // Bit 1 asks for the summary; when FahrreglerHolen finds no entry every member is "-", except
    // Block when a block of at least 1 is given.
    if (detail & 1) {
        Glieder g;
        if (const FahrreglerEintrag* f = d.FahrreglerHolen(fahrregler)) {
            g("Block", block >= 1 ? block : 0)("FrNr", fahrregler)
                .roh("LokName", JsonText(f->Lokname()))
                .roh("ZugName", JsonText(f->Zugname()));
        } else {
            const QString strich = QStringLiteral("\"-\"");
            g.roh("Block", block >= 1 ? QString::number(block) : strich)
                .roh("FrNr.", strich).roh("LokName", strich).roh("ZugName", strich);
        }
        // The summary's members follow "Zeit" directly, without an enclosing member.
        liste.append({StatusTopic(basis), Kopf(zeit) + g.Text() + '}'});
    }

    // Detail n is asked for by Bits[n-1]; for example detail 0x23 is 32 + 2 + 1 and gives the
    // summary, detail 1 and detail 4.
    static const int Bits[4] = {2, 4, 8, 32};
    for (int n = 1; n <= 4; ++n) {
        if (!(detail & Bits[n - 1]))
            continue;
        Glieder g;
        // The entry is looked up again for each detail; without one the detail still goes out,
        // with no members.
        if (const FahrreglerEintrag* f = d.FahrreglerHolen(fahrregler)) {
            const quint8* S = f->Meldung17;   // S[1..8]
            const quint8* K = f->Meldung19;   // K[1..23]
            switch (n) {
            case 1:
                g("FrNr", fahrregler)("STL", Bit(K[1], 0))("DT", Bit(K[1], 1))("RF", Bit(K[1], 2))
                    ("HS", Bit(K[1], 3))("Li", Bit(K[1], 4))("SL", Bit(K[1], 5))("KU", Bit(K[1], 6))
                    ("PB", Bit(K[1], 7))("AB", Bit(S[1], 0))("DAB", Bit(S[1], 0))("NH", Bit(S[2], 1))
                    ("RI", Bit(S[2], 2))("SB", Bit(S[2], 3))("BPkE", Bit(S[2], 4))("HPkE", Bit(S[2], 5))
                    ("BPlE", Bit(S[2], 6))("HPlE", Bit(S[2], 7));
                break;
            case 2:
                // From K[2]: nS is the low two bits plus 1, so 1 to 4, and Pr is bits 2 to 5; K[2]
                // = 0x2D gives nS 2 and Pr 11.
                g("ZV", Bit(S[3], 0))("ZL", Bit(S[3], 1))("RU", Bit(S[3], 2))("ZK", Bit(S[3], 3))
                    ("KLE", Bit(S[3], 3))("WZP", Bit(S[3], 4))("FE", Bit(S[3], 5))("FaEr", Bit(S[3], 5))
                    ("WDT0", Bit(S[3], 6))("WDTVR", Bit(S[3], 7))("AbV", Bit(S[4], 0))("Hlz", Bit(S[4], 1))
                    ("nS", (K[2] & 3) + 1)("AnS", (K[2] & 3) + 1)("Pr", (K[2] >> 2) & 15)
                    ("Prio", (K[2] >> 2) & 15)("HF", Bit(K[2], 6))("HG", Bit(K[2], 7));
                break;
            case 3: {
                // Bits 4 and 5 of the given byte both set give 3; otherwise bit 3 of S[2] decides
                // between 0 and 1.
                auto hp = [&](quint8 s) { return (s & 0x30) == 0x30 ? 3 : (Bit(S[2], 3) ? 0 : 1); };
                // Block numbers have ten bits, the low byte and the lowest two bits of the next
                // (S[5] = 4 and S[6] = 1 give 260); routes are two bytes, low first (K[12] = 0x10
                // and K[13] = 2 give 528).
                g("ZBlo", S[5] + 256 * (S[6] & 3))("ZBloRI", Bit(S[6], 2))("ZBloRF", Bit(S[6], 3))
                    ("ZBloHP", hp(S[6]))("ZBloUe", 0)("ZBloRi", Bit(S[6], 7))
                    ("IBlo", S[7] + 256 * (S[8] & 3))("IBloRI", Bit(S[8], 2))("IBloRF", Bit(S[8], 3))
                    ("IBloHP", hp(S[8]))("IBloUe", 0)("IBloRi", Bit(S[8], 7))
                    ("RouteV", K[12] + 256 * K[13])("RouteR", K[14] + 256 * K[15])
                    ("RouteAktuell", f->Wort16())("Ztyp", K[21]);
                break;
            }
            case 4:
                // DvMiMa is computed in int and can be negative, for example vMin 20 and vMax 80
                // give 60; FAZ is bits 2 to 7 of K[23], so 0 to 63.
                g("a", K[3])("b", K[4])("c", K[5])("L", K[6])("s", K[7])("h", K[8])("H", K[9])
                    ("vMaxErl", f->AuswahlByte())("AS", K[10])("vMaxSoll", K[11])("FA", f->Fahrauftrag())
                    ("FAZ", (K[23] >> 2) & 63)("PBea", Bit(S[2], 0))("DvMiMa", int(K[11]) - int(K[10]))
                    ("vMin", K[10])("vMax", K[11])("Trh", Bit(K[17], 5))("Trc", Bit(K[17], 4));
                break;
            }
        }
        // A throttle not in use: an empty member list.
        liste.append({StatusTopic(basis + "_Detail_" + QString::number(n)),
                      Kopf(zeit) + "\"Detail\":{" + g.Text() + "}}"});
    }
    // The summary comes first, then the details in ascending order.
    return liste;
}
