/*
 * Turns one JSON text from MQTT into work, after spaces and line ends are removed and the rest is
 * parsed into a json_value tree. A single-member document with a command key yields command
 * strings in VykDaten.Befehle, or sets doubles and texts. A two- or three-member document with an
 * info key becomes an MQTTAnfrage, which is handed to the caller's Einreihen. Gueltig and Erkannt
 * use the same parsing to pre-check texts, and the JsonAusgabe functions can dump the tree to a
 * FILE.
 */
#include "mqtt/MqttBefehlsDokument.h"
#include "mqtt/MqttDokumente.h"

#include "state/VykDaten.h"

#include <json.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
// Erkannt accepts a document whose first member has one of these names; Ausfuehren splits the same
// names into commands and info requests.
const char* const Schluessel[] = {"TASTER", "LED", "AktionBefehl", "DOUBLE", "TEXT", "LEDInfo", "TasterInfo",
                                  "WeicheAnalogInfo", "WeicheDigitalInfo", "FahrstrasseInfo", "BlockInfo",
                                  "FahrreglerInfo"};

// Ties the parsed tree to json_value_free, so every return path frees it.
struct JsonFrei {
    void operator()(json_value* v) const { json_value_free(v); }
};
using JsonBaum = std::unique_ptr<json_value, JsonFrei>;

JsonBaum Parsen(const QByteArray& text)
{
    // All settings are zeroed. The error text written to fehler is dropped, so a null tree is the
    // only sign of failure.
    json_settings einstellungen;
    std::memset(&einstellungen, 0, sizeof einstellungen);
    char fehler[json_error_max];
    return JsonBaum(json_parse_ex(&einstellungen, text.constData(), size_t(text.size()), fehler));
}

void JsonAusgabeEinzug(std::FILE* f, int tiefe)
{
    for (int i = 0; i < tiefe; ++i)
        std::fputc(' ', f);
}

void JsonAusgabeWert(std::FILE* f, const json_value* wert, int tiefe);

void JsonAusgabeObjekt(std::FILE* f, const json_value* wert, int tiefe)
{
    for (unsigned int i = 0; i < wert->u.object.length; ++i) {
        JsonAusgabeEinzug(f, tiefe);
        std::fprintf(f, "object[%u].name = %s\n", i, wert->u.object.values[i].name);
        JsonAusgabeWert(f, wert->u.object.values[i].value, tiefe + 1);
    }
}

void JsonAusgabeArray(std::FILE* f, const json_value* wert, int tiefe)
{
    std::fputs("array\n", f);
    for (unsigned int i = 0; i < wert->u.array.length; ++i)
        JsonAusgabeWert(f, wert->u.array.values[i], tiefe);
}

void JsonAusgabeWert(std::FILE* f, const json_value* wert, int tiefe)
{
    if (!wert)
        return;
    // An object adds no indent of its own, because each member line gets its own indent.
    if (wert->type != json_object)
        JsonAusgabeEinzug(f, tiefe);
    switch (wert->type) {
    case json_object: JsonAusgabeObjekt(f, wert, tiefe + 1); break;
    case json_array: JsonAusgabeArray(f, wert, tiefe + 1); break;
    // Integers are printed through qint32.
    case json_integer: std::fprintf(f, "int: %10ld\n", long(qint32(wert->u.integer))); break;
    case json_double: std::fprintf(f, "double: %f\n", wert->u.dbl); break;
    case json_string: std::fprintf(f, "string: %s\n", wert->u.string.ptr); break;
    case json_boolean: std::fprintf(f, "bool: %d\n", wert->u.boolean); break;
    case json_null: std::fputs("null\n", f); break;
    default: std::fputs("none\n", f); break;
    }
}

// The leading decimal integer of an item name, as "%d" reads it.
bool NummerLesen(const char* name, int& nummer)
{
    // strtol sets errno only on failure, so errno is cleared first. strtol skips leading blanks
    // and stops at the first non-digit: "12" and "12x" give 12, while "x12" and "" fail.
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
    if (v->type == json_integer) {
        // JSON integers may be wider than int; an out-of-range value counts as no integer.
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

void BefehlAnhaengen(VykDaten& d, const QString& text)
{
    d.Befehle.append(::Befehl(text, 0));
}

void Befehlsdokument(const QByteArray& art, const json_value* gegenstaende, VykDaten& d)
{
    // Each member of the single object is one item: its name is the number and its value is the
    // setting.
    for (unsigned int i = 0; i < gegenstaende->u.object.length; ++i) {
        const json_object_entry& e = gegenstaende->u.object.values[i];
        const json_value* v = e.value;
        if (art == "AktionBefehl") {
            // The text needs at least two bytes of UTF-8 and at most AktionMaxLaenge characters;
            // the command is that text with "AktionBefehl>" in front.
            if (v->type == json_string && v->u.string.length >= 2) {
                const QString text = QString::fromUtf8(v->u.string.ptr, int(v->u.string.length));
                if (text.size() <= MqttBefehlsDokument::AktionMaxLaenge)
                    BefehlAnhaengen(d, QStringLiteral("AktionBefehl>") + text);
            }
            continue;
        }
        // Every kind except AktionBefehl needs a numeric member name; members without one are
        // skipped.
        int nummer = 0;
        if (!NummerLesen(e.name, nummer))
            continue;
        if (art == "TASTER") {
            if (!MqttDokumente::TasterNummer(nummer))
                continue;
            // Example: {"12":1} gives "s12.1". Other values, true among them, are skipped.
            if (v->type == json_integer && (v->u.integer == 0 || v->u.integer == 1))
                BefehlAnhaengen(d, QString::asprintf("s%d.%d", nummer, int(v->u.integer)));
        } else if (art == "LED") {
            if (!MqttDokumente::LedNummer(nummer))
                continue;
            // Example: {"5":2} gives "d5.2".
            if (v->type == json_integer && v->u.integer >= 0 && v->u.integer <= 2)
                BefehlAnhaengen(d, QString::asprintf("d%d.%d", nummer, int(v->u.integer)));
        } else if (art == "DOUBLE") {
            // Integers count as numbers too: a client writes 2, not 2.0.
            if (v->type == json_double)
                d.MqttDoubleSetzen(nummer, v->u.dbl);
            else if (v->type == json_integer)
                d.MqttDoubleSetzen(nummer, double(v->u.integer));
        } else if (art == "TEXT") {
            if (nummer < 1 || nummer > 100)
                continue;
            // A value that is not a string still sets the text, to 20 blanks.
            QByteArray text;
            if (v->type == json_string)
                text = QString::fromUtf8(v->u.string.ptr, int(v->u.string.length)).toLatin1();
            // The text is always exactly 20 bytes: longer texts are cut and shorter ones padded
            // with spaces, e.g. "Gleis3" followed by 14 blanks.
            text = text.left(20);
            text += QByteArray(20 - text.size(), ' ');
            d.MqttTextSetzen(nummer, text.constData());
        }
    }
}
}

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
    // Any JSON value passes, not only objects.
    return Parsen(Gestrippt(text)) != nullptr;
}

bool MqttBefehlsDokument::Erkannt(const QByteArray& text)
{
    const JsonBaum baum = Parsen(Gestrippt(text));
    if (!baum || baum->type != json_object || baum->u.object.length == 0)
        return false;
    // Only the first member's name decides.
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
    // The result is false only for text that does not parse; every parsed document gives true,
    // whether it is used or not.
    if (!baum)
        return false;
    if (ausgabe)
        JsonAusgabeWert(ausgabe, baum.get(), int(gestrippt.size()));

    const json_value* dok = baum.get();
    if (dok->type != json_object || dok->u.object.length == 0)
        return true;
    const unsigned int glieder = dok->u.object.length;
    const json_object_entry* g = dok->u.object.values;
    const QByteArray schluessel(g[0].name, int(g[0].name_length));

    // A command is a single-member document whose value is an array of exactly one object, e.g.
    // {"LED":[{"5":2,"6":0}]}.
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

    // An info request needs exactly the member count in this table. Values are read by position,
    // and member names after the first are not checked. Example: {"BlockInfo":7,"w":1,"d":2} asks
    // for block 7, repeated, with detail 2.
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
        // Without an Einreihen the request is built and then dropped.
        if (einreihen)
            einreihen(anfrage);
    }
    return true;
}
