// A kept component look-up must answer what getComponent would at every moment: after a
// component of that type joins in front of the one found, after the one found is destroyed,
// and when another object is asked.

#include "CoreTestSupport.h"
#include "engine/core/ComponentCache.h"

namespace eng::test {
namespace {

struct Marker : Component {
    int id = 0;
};
struct Other : Component {};

using ComponentCacheTest = HostTest;

TEST_F(ComponentCacheTest, AnswersAsGetComponentDoesThroughChanges) {
    auto& a = host.createObject("A");
    auto& b = host.createObject("B");
    a.addComponent<Other>();
    ComponentCache<Marker> cache;
    const auto same = [&](GameObject& o, const char* when) {
        EXPECT_EQ(cache.get(o), o.getComponent<Marker>()) << when;
    };
    same(a, "none yet");
    auto& first = a.addComponent<Marker>();
    same(a, "one added");
    b.addComponent<Marker>().id = 2;
    same(b, "another object");
    same(a, "back to the first");
    host.destroy(first);
    same(a, "the found one marked for destruction");
    a.addComponent<Marker>().id = 3;
    frames(1);
    same(a, "a new one after the old has left");
    EXPECT_EQ(cache.get(a)->id, 3);
    host.destroy(b);
    frames(1);
    same(a, "after an object left");
}

}  // namespace
}  // namespace eng::test
