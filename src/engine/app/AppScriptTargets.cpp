// The script's built-in targets: clocks, frame and scene; stored values and objects; the
// fields the class tables publish.

#include "engine/app/App.h"
#include "engine/app/UiScriptCommands.h"
#include "engine/render/RenderScale.h"
#include "engine/render/Screen.h"

#include "engine/ui/Label.h"

#include "engine/core/ClassInfo.h"
#include "engine/core/ValueText.h"

#include <algorithm>

namespace eng {

// Registers three groups of targets. A reader returns nothing for a name it does not know, and a
// writer returns false for one; a known name with a bad value throws ScriptError instead.
void App::addBuiltinTargets() {
    auto& s = *script_;
    // Clocks, frame and scene.
    s.addTargets(
        [this](std::string_view t) -> std::optional<std::string> {
            if (t == "scene") return host_->sceneName();
            if (t == "time.scale") return numberText(host_->timeScale());
            if (t == "render.scale") return numberText(RenderScale::current());
            if (t == "time.scene") return numberText(host_->clock().sceneTime);
            if (t == "frame") return std::to_string(host_->clock().frameCount);
            if (t == "objects") return std::to_string(host_->liveObjectCount());
            if (t == "app.quit") return quit_ ? "true" : "false";
            // Reads the last address opened, or "none" before the first.
            if (t == "url:opened") return openedUrls_.empty() ? "none" : openedUrls_.back();
            if (t == "url:count") return std::to_string(openedUrls_.size());
            return std::nullopt;
        },
        [this](std::string_view t, std::string_view v) {
            // Only these two names can be written in this group; the others are read-only here.
            if (t != "time.scale" && t != "render.scale") return false;
            auto n = parseNumber(v);
            if (!n) throw ScriptError{"not a number: '" + std::string(v) + "'"};
            if (t == "render.scale") {
                // How finely the world is drawn, for this run (the game keeps its own choice).
                if (!(*n >= RenderScale::kMin && *n <= RenderScale::kMax)) {
                    throw ScriptError{
                        "render.scale must be a number from " + numberText(RenderScale::kMin) +
                        " to " + numberText(RenderScale::kMax) + ", not '" + std::string(v) + "'"};
                }
                RenderScale::choose(static_cast<float>(*n));
                return true;
            }
            // NaN fails both comparisons, so it is refused with infinities and negatives.
            if (!(*n >= 0 && *n <= Clock::kMaxTimeScale)) {
                throw ScriptError{"time.scale must be a number from 0 to " +
                                  numberText(Clock::kMaxTimeScale) + ", not '" + std::string(v) +
                                  "'"};
            }
            host_->setTimeScale(static_cast<float>(*n));
            return true;
        });
    // Stored values and objects.
    s.addTargets([this](std::string_view t) -> std::optional<std::string> {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the substr below then skips the six characters of "store:".
        if (t.rfind("store:", 0) == 0) {
            std::string_view key = t.substr(6);
            auto kind = store_->kindOf(key);
            // A missing key still gives an answer, "absent", so a script can tell it from a target
            // name that nobody knows.
            if (!kind) return "absent";
            switch (*kind) {
                case SettingsStore::Kind::Int:
                    return std::to_string(store_->getInt(key));
                case SettingsStore::Kind::Float:
                    return numberText(store_->getFloat(key));
                default:
                    return store_->getString(key);
            }
        }
        if (t.rfind("text:", 0) == 0) {
            GameObject* o = host_->find(t.substr(5));
            // The second search also reaches objects the first one passes over, so the text of an
            // inactive label can be read; the "active:" target below relies on the same
            // difference.
            if (!o) o = host_->findAny(t.substr(5));
            if (!o) return std::nullopt;
            if (auto* label = o->getComponent<Label>()) return label->text;
            return std::nullopt;
        }
        if (t.rfind("at:", 0) == 0) {
            // Where a UI element's centre (or else a world object, as `tap` aims) is on the
            // screen, as shares of its width and height from the top left: a driver outside the
            // game (a browser test's real touches) aims with it at any screen size.
            const std::string name(t.substr(3));
            glm::vec2 p;
            // Each function returns an error text, empty on success. The tap point is tried only
            // when the click point fails, and the target is unknown only when both fail.
            if (!uiClickPoint(*host_, name, p).empty() && !uiTapPoint(*host_, name, p).empty())
                return std::nullopt;
            // The minimum of 1 avoids dividing by zero when the screen has no size.
            const float w = static_cast<float>(std::max(Screen::width(), 1));
            const float h = static_cast<float>(std::max(Screen::height(), 1));
            // The height is flipped because p.y counts from the bottom: on an 800 by 600 screen,
            // the point (200, 450) gives 0.25 across and (600 - 450) / 600 = 0.25 down.
            return numberText(p.x / w) + " " + numberText((h - p.y) / h);
        }
        if (t.rfind("active:", 0) == 0) {
            std::string_view name = t.substr(7);
            if (host_->find(name)) return "true";
            return host_->findAny(name) ? "false" : "missing";
        }
        return std::nullopt;
    });
    // Class.field, Class.Static.field: the class tables.
    auto resolve = [this](std::string_view t, Component*& self) -> const BoundValue* {
        auto dot = t.find('.');
        if (dot == std::string_view::npos) return nullptr;
        ClassInfo* info = ClassInfo::find(t.substr(0, dot));
        if (!info) return nullptr;
        std::string_view rest = t.substr(dot + 1);
        auto dot2 = rest.find('.');
        // With two dots the middle part names a published instance: "A.B.c" asks class A for its
        // instance B and then reads field c.
        if (dot2 != std::string_view::npos) {
            const auto* published = info->instance(rest.substr(0, dot2));
            if (!published) return nullptr;
            self = (*published)();
            std::string_view field = rest.substr(dot2 + 1);
            const ClassInfo& actual = self ? self->classInfo() : *info;
            // The instance's own class is searched first, so fields of a derived class can be
            // reached; the class named in the target is the fallback.
            const BoundValue* v = actual.value(field);
            if (!v) v = info->value(field);
            return v;
        }
        const BoundValue* v = info->value(rest);
        if (v && !v->classWide) {
            // An instance field read through the class: the first live instance in the scene.
            self = nullptr;
            for (const auto& o : host_->objects()) {
                if (o->isDestroyed()) continue;
                for (const auto& c : o->components()) {
                    // The class name must match exactly, so a component of a derived class with
                    // another name is passed over, as are destroyed objects and components.
                    if (!c->isDestroyed() && c->className() == info->name()) {
                        self = c.get();
                        break;
                    }
                }
                if (self) break;
            }
        }
        return v;
    };
    // Both functions take their own copy of resolve, which is local to this method.
    s.addTargets(
        [resolve](std::string_view t) -> std::optional<std::string> {
            Component* self = nullptr;
            const BoundValue* v = resolve(t, self);
            if (!v) return std::nullopt;
            // A known instance field without an instance reads as "null", whereas writing to it
            // below is an error.
            if (!v->classWide && !self) return std::string("null");
            return v->get(self);
        },
        [resolve](std::string_view t, std::string_view value) {
            Component* self = nullptr;
            const BoundValue* v = resolve(t, self);
            if (!v) return false;
            if (!v->classWide && !self)
                throw ScriptError{"no instance for '" + std::string(t) + "'"};
            // The value is parsed by the field itself, which returns false when it does not accept
            // the text.
            if (!v->set(self, value)) {
                throw ScriptError{"cannot set '" + std::string(t) + "' to '" + std::string(value) +
                                  "'"};
            }
            return true;
        });
}

}  // namespace eng
