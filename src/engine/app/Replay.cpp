/*
 * Records a session as text and reads it back, one JSON object to a line: a header with the
 * starting conditions, then commands and frames in order, then at most one end record with the
 * closing state and store. ReplayWriter and readReplay are two halves of one format, so opJson and
 * LineReader::op, like storeJson and LineReader::store, must change together. The reader throws
 * ReplayError at the first problem it finds. snapshotStore and restoreStore move settings between
 * a live store and the list form the file holds.
 */
#include "engine/app/Replay.h"

#include "engine/core/ValueText.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace eng {

using nlohmann::json;

namespace {

constexpr const char* kMagic = "tarmac-comet";
// Replays recorded before the game was renamed read the same.
constexpr const char* kFormerMagic = "highway-rider";

// These words are part of the file format, and LineReader::store matches them exactly. Kinds other
// than Int and Float count as text, the same fallback storeJson uses for the value, so word and
// value agree.
const char* kindName(SettingsStore::Kind k) {
    switch (k) {
        case SettingsStore::Kind::Int:
            return "int";
        case SettingsStore::Kind::Float:
            return "float";
        default:
            return "text";
    }
}

// Each value becomes [key, kind, value], such as ["best", "int", 3]. The kind travels along so
// that the reader can restore the same type instead of guessing it from the JSON number.
json storeJson(const std::vector<StoredValue>& values) {
    json a = json::array();
    for (const auto& v : values) {
        json value;
        if (v.kind == SettingsStore::Kind::Int) {
            value = v.i;
        } else if (v.kind == SettingsStore::Kind::Float) {
            // A finite float widens to a double, which is written with enough digits to read back
            // exactly, so narrowing it again in the reader gives the same float.
            value = v.f;
        } else {
            value = v.text;
        }
        a.push_back(json::array({v.key, kindName(v.kind), value}));
    }
    return a;
}

// The first item names the kind, and the rest are its values in the order LineReader::op reads
// them. Fields are reused between kinds: a pointer move keeps its delta in z and w, a window size
// its width in code and its height in button.
json opJson(const InputOp& op) {
    using K = InputOp::Kind;
    switch (op.kind) {
        case K::Key:
            return {"key", op.code, op.down};
        case K::PointerMove:
            return {"move", op.x, op.y, op.z, op.w, op.touch};
        case K::PointerButton:
            return {"button", op.button, op.down, op.touch};
        case K::TouchPress:
            return {"tpress", op.source, op.finger, op.x, op.y};
        case K::TouchMove:
            return {"tmove", op.source, op.finger, op.x, op.y};
        case K::TouchRelease:
            return {"trelease", op.source, op.finger, op.x, op.y};
        case K::Axis:
            return {"axis", op.name, op.x};
        case K::PadAdd:
            return {"pad+", op.code, op.name};
        case K::PadRemove:
            return {"pad-", op.code};
        case K::PadButton:
            return {"padbutton", op.code, op.button, op.down};
        case K::PadAxis:
            return {"padaxis", op.code, op.button, op.x};
        case K::Accel:
            return {"accel", op.x, op.y, op.z};
        case K::Head:
            return {"head", op.x, op.y};
        case K::WindowSize:
            return {"window", op.code, op.button};
    }
    // Reached only by a kind with no case above. LineReader::op refuses the empty list, so such a
    // change cannot be replayed as something else.
    return json::array();
}

// Reads the parts of one line, throwing ReplayError with the line's number.
struct LineReader {
    int line = 0;

    // Does not return, so the checks below can use the value right after their test without an
    // else.
    [[noreturn]] void fail(const std::string& what) const {
        throw ReplayError{"line " + std::to_string(line) + ": " + what};
    }
    // The reference points into `o`, so it is good only as long as that object lives.
    const json& field(const json& o, const char* name) const {
        auto it = o.find(name);
        if (it == o.end()) fail(std::string("missing \"") + name + "\"");
        return *it;
    }
    bool boolean(const json& v, const char* what) const {
        if (!v.is_boolean()) fail(std::string(what) + " must be true or false");
        return v.get<bool>();
    }
    double number(const json& v, const char* what) const {
        if (!v.is_number()) fail(std::string(what) + " must be a number");
        double d = v.get<double>();
        if (!std::isfinite(d)) fail(std::string(what) + " must be finite");
        return d;
    }
    // A finite double can still be beyond a float: 1e39 passes number() but exceeds the float
    // limit of about 3.4e38, and converting it would be undefined behaviour.
    float real(const json& v, const char* what) const {
        double d = number(v, what);
        if (std::abs(d) > std::numeric_limits<float>::max()) fail(std::string(what) + " too big");
        return static_cast<float>(d);
    }
    float between(const json& v, const char* what, double lo, double hi) const {
        double d = number(v, what);
        if (d < lo || d > hi) fail(std::string(what) + " out of range");
        return static_cast<float>(d);
    }
    // Goes by how the number was written: 5 is accepted, while 5.0 is a floating-point value to
    // the parser and is refused.
    std::int64_t whole(const json& v, const char* what) const {
        if (!v.is_number_integer()) fail(std::string(what) + " must be a whole number");
        return v.get<std::int64_t>();
    }
    // Both bounds are inclusive. The range is tested in 64 bits before the cast, so 4294967297 is
    // refused rather than cut down to 1. The bounds themselves must fit an int.
    int small(const json& v, const char* what, std::int64_t lo, std::int64_t hi) const {
        std::int64_t n = whole(v, what);
        if (n < lo || n > hi) fail(std::string(what) + " out of range");
        return static_cast<int>(n);
    }
    std::string text(const json& v, const char* what) const {
        if (!v.is_string()) fail(std::string(what) + " must be a text");
        return v.get<std::string>();
    }

    // Serves the header and the end record alike. Entries keep the file's order, and duplicate
    // keys are not merged.
    std::vector<StoredValue> store(const json& a) const {
        if (!a.is_array()) fail("\"store\" must be a list");
        std::vector<StoredValue> out;
        for (const auto& e : a) {
            if (!e.is_array() || e.size() != 3) fail("a stored value must be [KEY, KIND, VALUE]");
            StoredValue v;
            v.key = text(e[0], "a stored key");
            std::string kind = text(e[1], "a stored kind");
            if (kind == "int") {
                v.kind = SettingsStore::Kind::Int;
                v.i = small(e[2], "an int value", std::numeric_limits<int>::min(),
                            std::numeric_limits<int>::max());
            } else if (kind == "float") {
                v.kind = SettingsStore::Kind::Float;
                v.f = real(e[2], "a float value");
            } else if (kind == "text") {
                v.kind = SettingsStore::Kind::Text;
                v.text = text(e[2], "a text value");
            } else {
                fail("unknown stored kind '" + kind + "'");
            }
            out.push_back(std::move(v));
        }
        return out;
    }

    // The inverse of opJson. The kind is read first, then the exact length is checked, then each
    // value, so a damaged entry stops the read instead of giving a half-filled op.
    InputOp op(const json& a) const {
        if (!a.is_array() || a.empty()) fail("an input change must be a list");
        const std::string kind = text(a[0], "an input kind");
        // Counts the kind word too, so need(3) means two values and the message says 2. It has to
        // run before any later item is read, since indexing a const json array past its end is
        // undefined.
        auto need = [&](std::size_t n) {
            if (a.size() != n) fail("'" + kind + "' takes " + std::to_string(n - 1) + " values");
        };
        using K = InputOp::Kind;
        InputOp op;
        if (kind == "key") {
            need(3);
            op.kind = K::Key;
            op.code = small(a[1], "a key code", std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max());
            op.down = boolean(a[2], "a key's state");
        } else if (kind == "move") {
            need(6);
            op.kind = K::PointerMove;
            op.x = real(a[1], "x");
            op.y = real(a[2], "y");
            op.z = real(a[3], "dx");
            op.w = real(a[4], "dy");
            op.touch = boolean(a[5], "touch");
        } else if (kind == "button") {
            need(4);
            op.kind = K::PointerButton;
            op.button = small(a[1], "a pointer button", 0, 4);
            op.down = boolean(a[2], "a button's state");
            op.touch = boolean(a[3], "touch");
        } else if (kind == "tpress" || kind == "tmove" || kind == "trelease") {
            need(5);
            op.kind = kind == "tpress"  ? K::TouchPress
                      : kind == "tmove" ? K::TouchMove
                                        : K::TouchRelease;
            // Device and finger ids keep 64 bits; unlike pad ids they are not narrowed to int.
            op.source = whole(a[1], "a touch device");
            op.finger = whole(a[2], "a finger");
            op.x = real(a[3], "x");
            op.y = real(a[4], "y");
        } else if (kind == "axis") {
            need(3);
            op.kind = K::Axis;
            op.name = text(a[1], "an axis name");
            op.x = real(a[2], "an axis value");
        } else if (kind == "pad+") {
            need(3);
            op.kind = K::PadAdd;
            op.code = small(a[1], "a pad id", std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max());
            op.name = text(a[2], "a pad name");
        } else if (kind == "pad-") {
            need(2);
            op.kind = K::PadRemove;
            op.code = small(a[1], "a pad id", std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max());
        } else if (kind == "padbutton") {
            need(4);
            op.kind = K::PadButton;
            op.code = small(a[1], "a pad id", std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max());
            op.button = small(a[2], "a pad button", 0, 20);
            op.down = boolean(a[3], "a button's state");
        } else if (kind == "padaxis") {
            need(4);
            op.kind = K::PadAxis;
            op.code = small(a[1], "a pad id", std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max());
            op.button = small(a[2], "a pad axis", 0, 5);
            op.x = real(a[3], "a pad axis value");
        } else if (kind == "accel") {
            need(4);
            op.kind = K::Accel;
            op.x = real(a[1], "x");
            op.y = real(a[2], "y");
            op.z = real(a[3], "z");
        } else if (kind == "head") {
            need(3);
            op.kind = K::Head;
            op.x = real(a[1], "yaw");
            op.y = real(a[2], "pitch");
        } else if (kind == "window") {
            need(3);
            op.kind = K::WindowSize;
            // Zero is allowed here, unlike in a frame's "screen" size, which starts at 1.
            op.code = small(a[1], "a width", 0, 16384);
            op.button = small(a[2], "a height", 0, 16384);
        } else {
            fail("unknown input kind '" + kind + "'");
        }
        return op;
    }
};

}  // namespace

// A key for which kindOf has no answer counts as text. Only the member belonging to the kind is
// filled, so look at `kind` before reading one.
std::vector<StoredValue> snapshotStore(const SettingsStore& store) {
    std::vector<StoredValue> out;
    for (const auto& key : store.keys()) {
        StoredValue v;
        v.key = key;
        v.kind = store.kindOf(key).value_or(SettingsStore::Kind::Text);
        switch (v.kind) {
            case SettingsStore::Kind::Int:
                v.i = store.getInt(key);
                break;
            case SettingsStore::Kind::Float:
                v.f = store.getFloat(key);
                break;
            default:
                v.text = store.getString(key);
                break;
        }
        out.push_back(std::move(v));
    }
    return out;
}

// Replaces the whole content: the wipe runs first so that keys absent from `values` do not
// survive, then each value goes in, in list order, through the setter of its kind.
void restoreStore(SettingsStore& store, const std::vector<StoredValue>& values) {
    store.transaction([&] {
        store.deleteAll();
        for (const auto& v : values) {
            switch (v.kind) {
                case SettingsStore::Kind::Int:
                    store.setInt(v.key, v.i);
                    break;
                case SettingsStore::Kind::Float:
                    store.setFloat(v.key, v.f);
                    break;
                default:
                    store.setString(v.key, v.text);
                    break;
            }
        }
    });
}

// The kind leads so that values which look alike stay apart: the int 1 gives "int 1", the text 1
// gives "text 1".
std::string storedValueText(const StoredValue& v) {
    switch (v.kind) {
        case SettingsStore::Kind::Int:
            return "int " + std::to_string(v.i);
        case SettingsStore::Kind::Float:
            return "float " + numberText(v.f);
        default:
            return "text " + v.text;
    }
}

// Commands are steps but not frames. ReplayWriter counts the same way, raising its count only in
// frame(), and readReplay compares the two at the end record.
long Replay::frames() const {
    long n = 0;
    for (const auto& s : steps)
        n += s.command ? 0 : 1;
    return n;
}

// Goes through three stages: the first line with content must be the header, the lines after it
// become steps in file order, and after the end record only blank lines pass. A file without an
// end record is accepted and leaves `end` empty.
Replay readReplay(std::istream& in) {
    Replay r;
    LineReader lr;
    std::string text;
    bool haveHeader = false;
    while (std::getline(in, text)) {
        // Raised before blank lines are skipped, so reported numbers match the file as an editor
        // shows it.
        ++lr.line;
        // getline leaves the carriage return of a CRLF line in place; without this, a line holding
        // nothing else would not count as blank.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.find_first_not_of(" \t") == std::string::npos) continue;
        if (r.end) lr.fail("nothing may follow the end record");
        json j;
        try {
            j = json::parse(text);
        } catch (const json::exception&) {
            lr.fail("not valid JSON (damaged or cut short?)");
        }
        if (!j.is_object()) lr.fail("each line must be a JSON object");
        if (!haveHeader) {
            auto magic = j.find("replay");
            if (magic == j.end() || !magic->is_string() ||
                (*magic != kMagic && *magic != kFormerMagic))
                lr.fail("not a Tarmac Comet replay (no \"replay\":\"tarmac-comet\" header)");
            // Checked before the remaining fields, so a file of another version is reported as
            // that and not by some field it lacks.
            const auto version = lr.whole(lr.field(j, "version"), "\"version\"");
            if (version != kReplayVersion) {
                lr.fail("replay format version " + std::to_string(version) +
                        "; this game reads version " + std::to_string(kReplayVersion));
            }
            auto& h = r.header;
            const auto seed = lr.field(j, "seed");
            // Not read through whole(), because a seed may use all 64 unsigned bits:
            // 18446744073709551615 is valid here but does not fit a signed 64-bit number.
            if (!seed.is_number_unsigned() &&
                !(seed.is_number_integer() && seed.get<long long>() >= 0))
                lr.fail("\"seed\" must be a whole number >= 0");
            h.seed = seed.get<std::uint64_t>();
            h.scene = lr.text(lr.field(j, "scene"), "\"scene\"");
            h.width = lr.small(lr.field(j, "width"), "\"width\"", 1, 16384);
            h.height = lr.small(lr.field(j, "height"), "\"height\"", 1, 16384);
            // What a real display can report: the layout divides by both.
            h.dpi = lr.between(lr.field(j, "dpi"), "\"dpi\"", 1.0, 10000.0);
            h.pixelsPerPoint =
                lr.between(lr.field(j, "pixelsPerPoint"), "\"pixelsPerPoint\"", 0.01, 100.0);
            const std::string services = lr.text(lr.field(j, "services"), "\"services\"");
            if (services != "scripted" && services != "local")
                lr.fail("\"services\" must be \"scripted\" or \"local\"");
            h.scriptedServices = services == "scripted";
            h.offline = lr.boolean(lr.field(j, "offline"), "\"offline\"");
            h.editor = lr.boolean(lr.field(j, "editor"), "\"editor\"");
            h.store = lr.store(lr.field(j, "store"));
            haveHeader = true;
            continue;
        }
        // The first key found decides the record: "cmd" wins over "dt", and "dt" over "end". Keys
        // the chosen branch does not read are ignored.
        if (auto c = j.find("cmd"); c != j.end()) {
            ReplayStep s;
            s.command = lr.text(*c, "\"cmd\"");
            s.line = lr.line;
            r.steps.push_back(std::move(s));
        } else if (auto dt = j.find("dt"); dt != j.end()) {
            ReplayStep s;
            s.line = lr.line;
            s.dt = lr.number(*dt, "\"dt\"");
            if (s.dt < 0 || s.dt > 10) lr.fail("\"dt\" must be between 0 and 10 seconds");
            if (auto ops = j.find("in"); ops != j.end()) {
                if (!ops->is_array()) lr.fail("\"in\" must be a list");
                for (const auto& op : *ops)
                    s.input.push_back(lr.op(op));
            }
            if (auto sc = j.find("screen"); sc != j.end()) {
                if (!sc->is_array() || sc->size() != 2) lr.fail("\"screen\" must be [W, H]");
                s.screen = std::pair{lr.small((*sc)[0], "a width", 1, 16384),
                                     lr.small((*sc)[1], "a height", 1, 16384)};
            }
            r.steps.push_back(std::move(s));
        } else if (auto e = j.find("end"); e != j.end()) {
            if (!e->is_object()) lr.fail("\"end\" must be an object");
            ReplayEnd end;
            end.frames = lr.whole(lr.field(*e, "frames"), "\"frames\"");
            const auto& state = lr.field(*e, "state");
            if (!state.is_object()) lr.fail("\"state\" must be an object");
            for (const auto& [k, v] : state.items())
                end.state[k] = lr.text(v, "a state value");
            end.store = lr.store(lr.field(*e, "store"));
            // Catches lost frame lines: if the record says 600 and only 599 were read, the file is
            // refused.
            if (end.frames != r.frames()) {
                lr.fail("the end record counts " + std::to_string(end.frames) +
                        " frames but the file holds " + std::to_string(r.frames()));
            }
            r.end = std::move(end);
        } else {
            lr.fail("expected a \"cmd\", \"dt\" or \"end\" record");
        }
    }
    if (!haveHeader) throw ReplayError{"the file is empty: no replay header"};
    return r;
}

// A file that cannot be opened throws the same ReplayError as a malformed one, so callers have one
// type to catch.
Replay readReplayFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw ReplayError{"cannot open the file"};
    return readReplay(in);
}

// Empties an existing file. header() has to write the first record after this, since the reader
// takes the first line with content as the header.
bool ReplayWriter::open(const std::string& path) {
    out_.open(path, std::ios::out | std::ios::trunc);
    return out_.is_open();
}

void ReplayWriter::header(const ReplayHeader& h) {
    json j = {{"replay", kMagic},
              {"version", kReplayVersion},
              {"seed", h.seed},
              {"scene", h.scene},
              {"width", h.width},
              {"height", h.height},
              {"dpi", h.dpi},
              {"pixelsPerPoint", h.pixelsPerPoint},
              {"services", h.scriptedServices ? "scripted" : "local"},
              {"offline", h.offline},
              {"editor", h.editor},
              {"store", storeJson(h.store)}};
    out_ << j.dump() << '\n';
    // Flushed at once, so the header does not have to wait for the first periodic flush in
    // frame().
    out_.flush();
}

// Leaves pending_ and the frame count alone: input still queued at this point goes out with the
// next frame, after the command's line. dump() escapes line breaks, so a command stays on one
// line.
void ReplayWriter::command(std::string_view line) {
    out_ << json{{"cmd", std::string(line)}}.dump() << '\n';
}

// Writes one step and takes the queued input changes with it, in queue order, then empties the
// queue so that no change is written twice. A frame without changes has no "in" key, which the
// reader takes as no input.
void ReplayWriter::frame(double dt, std::optional<std::pair<int, int>> screen) {
    json j = {{"dt", dt}};
    if (!pending_.empty()) {
        json ops = json::array();
        for (const auto& op : pending_)
            ops.push_back(opJson(op));
        j["in"] = std::move(ops);
        pending_.clear();
    }
    if (screen) j["screen"] = {screen->first, screen->second};
    out_ << j.dump() << '\n';
    // A session that ends badly still leaves its frames up to about the last second.
    if (++frames_ % 60 == 0) out_.flush();
}

// Must come last: it stores the count of frames written so far, which readReplay checks against
// the lines it read, and then closes the file.
void ReplayWriter::end(const ReplayEnd& e) {
    json state = json::object();
    for (const auto& [k, v] : e.state)
        state[k] = v;
    json j = {{"end", {{"frames", frames_}, {"state", state}, {"store", storeJson(e.store)}}}};
    out_ << j.dump() << '\n';
    out_.close();
}

}  // namespace eng
