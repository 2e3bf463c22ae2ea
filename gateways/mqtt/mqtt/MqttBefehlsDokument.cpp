/*
 * Parses one received document after removing line feeds, carriage returns and spaces, then acts
 * on it. If the document's only member is TASTER, LED, AktionBefehl, DOUBLE or TEXT and holds a
 * one-object array, each fitting item of that object becomes a queued command text or a value set
 * in VykDaten. If the document has two or three members and its first key names an info request,
 * it becomes an MQTTAnfrage handed to the caller's einreihen. Before acting, Ausfuehren writes a
 * bounded, indented dump of the parsed tree; Gueltig and Erkannt only parse and look.
 */
#include "mqtt/MqttBefehlsDokument.h"
#include "mqtt/MqttDokumente.h"
#include "NetzBefehle.h"

#include "state/VykDaten.h"

#include <json.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {
// The first keys that Erkannt accepts: the five command kinds and the seven info requests.
const char* const Schluessel[] = {"TASTER", "LED", "AktionBefehl", "DOUBLE", "TEXT", "LEDInfo", "TasterInfo",
                                  "WeicheAnalogInfo", "WeicheDigitalInfo", "FahrstrasseInfo", "BlockInfo",
                                  "FahrreglerInfo"};

struct JsonFrei {
    void operator()(json_value* v) const { json_value_free(v); }
};
using JsonBaum = std::unique_ptr<json_value, JsonFrei>;

// Returns null when the text is not valid JSON; the settings are zeroed so the library uses its
// defaults, and the error text is not kept.
JsonBaum Parsen(const QByteArray& text)
{
    json_settings einstellungen;
    std::memset(&einstellungen, 0, sizeof einstellungen);
    char fehler[json_error_max];
    return JsonBaum(json_parse_ex(&einstellungen, text.constData(), size_t(text.size()), fehler));
}

// The dump of a document, collected up to its bound and written at once.
class Ausgabe
{
public:
    void Text(const char* text) { Text(text, std::strlen(text)); }
    void Text(const char* text, size_t n)
    {
        // Appends only what still fits below Grenze and marks the output full when anything was
        // cut, so mText never grows past Grenze.
        const size_t rest = Grenze - mText.size();
        if (n > rest) {
            n = rest;
            mVoll = true;
        }
        mText.append(text, n);
    }
    void Einzug(int tiefe)
    {
        for (int i = 0; i < tiefe && !Voll(); ++i)
            Text(" ", 1);
    }
    bool Voll() const { return mVoll || mText.size() >= Grenze; }
    void Schreiben(std::FILE* f) const
    {
        std::fwrite(mText.data(), 1, mText.size(), f);
        if (Voll())
            std::fputs(Gekuerzt, f);
    }

private:
    static constexpr const char* Gekuerzt = "...\n";
    // Four below the bound, which is the length of the cut mark, so the dump and the mark together
    // stay within AusgabeGrenze.
    static constexpr size_t Grenze = MqttBefehlsDokument::AusgabeGrenze - 4;
    std::string mText;
    bool mVoll = false;
};

void JsonAusgabeEinzug(Ausgabe& a, int tiefe)
{
    a.Einzug(tiefe);
}

void JsonAusgabeWert(Ausgabe& a, const json_value* wert, int tiefe);

// Each member prints its index and name on an indented line, then its value one level deeper; no
// more members are printed once the output is full.
void JsonAusgabeObjekt(Ausgabe& a, const json_value* wert, int tiefe)
{
    char nummer[48];
    for (unsigned int i = 0; i < wert->u.object.length && !a.Voll(); ++i) {
        JsonAusgabeEinzug(a, tiefe);
        std::snprintf(nummer, sizeof nummer, "object[%u].name = ", i);
        a.Text(nummer);
        a.Text(wert->u.object.values[i].name);
        a.Text("\n");
        JsonAusgabeWert(a, wert->u.object.values[i].value, tiefe + 1);
    }
}

void JsonAusgabeArray(Ausgabe& a, const json_value* wert, int tiefe)
{
    a.Text("array\n");
    for (unsigned int i = 0; i < wert->u.array.length && !a.Voll(); ++i)
        JsonAusgabeWert(a, wert->u.array.values[i], tiefe);
}

void JsonAusgabeWert(Ausgabe& a, const json_value* wert, int tiefe)
{
    if (!wert || a.Voll())
        return;
    if (wert->type != json_object)
        JsonAusgabeEinzug(a, tiefe);
    char zahl[400];
    switch (wert->type) {
    case json_object: JsonAusgabeObjekt(a, wert, tiefe + 1); break;
    case json_array: JsonAusgabeArray(a, wert, tiefe + 1); break;
    case json_integer:
        std::snprintf(zahl, sizeof zahl, "int: %10ld\n", long(qint32(wert->u.integer)));
        a.Text(zahl);
        break;
    case json_double:
        std::snprintf(zahl, sizeof zahl, "double: %f\n", wert->u.dbl);
        a.Text(zahl);
        break;
    case json_string:
        a.Text("string: ");
        a.Text(wert->u.string.ptr);
        a.Text("\n");
        break;
    case json_boolean:
        std::snprintf(zahl, sizeof zahl, "bool: %d\n", wert->u.boolean);
        a.Text(zahl);
        break;
    case json_null: a.Text("null\n"); break;
    default: a.Text("none\n"); break;
    }
}

// The leading decimal integer of an item name, as "%d" reads it.
bool NummerLesen(const char* name, int& nummer)
{
    // errno is cleared first because strtol only sets it on overflow, and ende equal to name means
    // no digits were read; "12" and "12a" both give 12, while "a" gives false.
    errno = 0;
    char* ende = nullptr;
    const long n = std::strtol(name, &ende, 10);
    if (ende == name || errno == ERANGE || n < INT_MIN || n > INT_MAX)
        return false;
    nummer = int(n);
    return true;
}

// Integers, and false/true as 0/1.
bool GanzzahlLesen(const json_value* v, int& wert)
{
    // json-parser's integers are wider than int, so values outside int's range are refused rather
    // than truncated.
    if (v->type == json_integer) {
        if (v->u.integer < INT_MIN || v->u.integer > INT_MAX)
            return false;
        wert = int(v->u.integer);
        return true;
    }
    if (v->type == json_boolean) {
        wert = v->u.boolean ? 1 : 0;
        return true;
    }
    return false;
}

// Command documents come from the broker, so their texts are bounded like
// every other network producer's.
void BefehlAnhaengen(VykDaten& d, const QString& text)
{
    NetzBefehle::Einreihen(d, text);
}

// gegenstaende is the one object inside the command array: each item's name is the element number
// and its value the setting, and an item that does not fit its kind is skipped without affecting
// the others.
void Befehlsdokument(const QByteArray& art, const json_value* gegenstaende, VykDaten& d)
{
    for (unsigned int i = 0; i < gegenstaende->u.object.length; ++i) {
        const json_object_entry& e = gegenstaende->u.object.values[i];
        const json_value* v = e.value;
        if (art == "AktionBefehl") {
            // Strings shorter than two bytes are ignored, and the length limit counts characters
            // after UTF-8 decoding.
            if (v->type == json_string && v->u.string.length >= 2) {
                const QString text = QString::fromUtf8(v->u.string.ptr, int(v->u.string.length));
                if (text.size() <= MqttBefehlsDokument::AktionMaxLaenge)
                    BefehlAnhaengen(d, QStringLiteral("AktionBefehl>") + text);
            }
            continue;
        }
        // Every kind except AktionBefehl needs an item name that begins with a number.
        int nummer = 0;
        if (!NummerLesen(e.name, nummer))
            continue;
        // Example: {"TASTER":[{"12":1}]} queues "s12.1" if TasterNummer accepts 12; LED values 0
        // to 2 queue "d<n>.<v>" in the same way.
        if (art == "TASTER") {
            if (!MqttDokumente::TasterNummer(nummer))
                continue;
            if (v->type == json_integer && (v->u.integer == 0 || v->u.integer == 1))
                BefehlAnhaengen(d, QString::asprintf("s%d.%d", nummer, int(v->u.integer)));
        } else if (art == "LED") {
            if (!MqttDokumente::LedNummer(nummer))
                continue;
            if (v->type == json_integer && v->u.integer >= 0 && v->u.integer <= 2)
                BefehlAnhaengen(d, QString::asprintf("d%d.%d", nummer, int(v->u.integer)));
        } else if (art == "DOUBLE") {
            // Integers count as numbers too: a client writes 2, not 2.0.
            if (v->type == json_double)
                d.MqttDoubleSetzen(nummer, v->u.dbl);
            else if (v->type == json_integer)
                d.MqttDoubleSetzen(nummer, double(v->u.integer));
        } else if (art == "TEXT") {
            // The text is cut or padded with spaces to exactly 20 Latin-1 bytes, and a value that
            // is not a string gives 20 spaces; "Gleis 3" arrives without its space as "Gleis3" and
            // gets 14 spaces of padding.
            if (nummer < 1 || nummer > 100)
                continue;
            QByteArray text;
            if (v->type == json_string)
                text = QString::fromUtf8(v->u.string.ptr, int(v->u.string.length)).toLatin1();
            text = text.left(20);
            text += QByteArray(20 - text.size(), ' ');
            d.MqttTextSetzen(nummer, text.constData());
        }
    }
}
}

// Removes every line feed, carriage return and space, including those inside string values, before
// any parse.
QByteArray MqttBefehlsDokument::Gestrippt(const QByteArray& text)
{
    QByteArray s;
    s.reserve(text.size());
    for (const char c : text) {
        if (c != '\n' && c != '\r' && c != ' ')
            s += c;
    }
    return s;
}

bool MqttBefehlsDokument::Gueltig(const QByteArray& text)
{
    return Parsen(Gestrippt(text)) != nullptr;
}

bool MqttBefehlsDokument::Erkannt(const QByteArray& text)
{
    const JsonBaum baum = Parsen(Gestrippt(text));
    if (!baum || baum->type != json_object || baum->u.object.length == 0)
        return false;
    const QByteArray schluessel(baum->u.object.values[0].name, int(baum->u.object.values[0].name_length));
    for (const char* s : Schluessel) {
        if (schluessel == s)
            return true;
    }
    return false;
}

bool MqttBefehlsDokument::Ausfuehren(const QByteArray& text, VykDaten& d, const Einreihen& einreihen,
                                     std::FILE* ausgabe)
{
    const QByteArray gestrippt = Gestrippt(text);
    const JsonBaum baum = Parsen(gestrippt);
    if (!baum)
        return false;
    if (ausgabe) {
        // Indented by nesting depth from the top; a deep or long document
        // is cut at the bound.
        Ausgabe a;
        JsonAusgabeWert(a, baum.get(), 0);
        a.Schreiben(ausgabe);
    }

    const json_value* dok = baum.get();
    // A parsed document that is not a non-empty object still counts as handled, because true only
    // means that the text parsed.
    if (dok->type != json_object || dok->u.object.length == 0)
        return true;
    const unsigned int glieder = dok->u.object.length;
    const json_object_entry* g = dok->u.object.values;
    const QByteArray schluessel(g[0].name, int(g[0].name_length));

    // A document with a single member is a command; its value must be an array holding exactly one
    // object, otherwise nothing happens.
    if (glieder == 1) {
        static const char* const Arten[] = {"TASTER", "LED", "AktionBefehl", "DOUBLE", "TEXT"};
        for (const char* art : Arten) {
            if (schluessel != art)
                continue;
            const json_value* v = g[0].value;
            if (v->type == json_array && v->u.array.length == 1 && v->u.array.values[0]->type == json_object)
                Befehlsdokument(schluessel, v->u.array.values[0], d);
        }
        return true;
    }

    struct Anfrageart { const char* name; int art; unsigned int glieder; };
    static const Anfrageart Anfragen[] = {
        {"LEDInfo", MQTTAnfrage::LEDInfo, 2},
        {"TasterInfo", MQTTAnfrage::TasterInfo, 2},
        {"WeicheAnalogInfo", MQTTAnfrage::WeicheAnalogInfo, 2},
        {"WeicheDigitalInfo", MQTTAnfrage::WeicheDigitalInfo, 2},
        {"FahrstrasseInfo", MQTTAnfrage::FahrstrasseInfo, 2},
        {"BlockInfo", MQTTAnfrage::BlockInfo, 3},
        {"FahrreglerInfo", MQTTAnfrage::FahrreglerInfo, 3},
    };
    // Requests are matched on the first key and the member count, and the later members are read
    // by position whatever their names: first the number, then the repeat flag, then the detail
    // for block and throttle requests.
    for (const Anfrageart& a : Anfragen) {
        if (schluessel != a.name || glieder != a.glieder)
            continue;
        MQTTAnfrage anfrage;
        anfrage.Art = a.art;
        anfrage.Name = QString::fromLatin1(schluessel);
        // A value that is not an integer makes no request.
        if (!GanzzahlLesen(g[0].value, anfrage.Nummer) || !GanzzahlLesen(g[1].value, anfrage.Wiederholen))
            return true;
        if (glieder == 3 && !GanzzahlLesen(g[2].value, anfrage.Detail))
            return true;
        if (einreihen)
            einreihen(anfrage);
    }
    return true;
}
