// Highway Rider: puts the engine and the game together.

#include "content/Content.h"
#include "engine/app/App.h"

int main(int argc, char** argv) {
    eng::Options options;
    if (auto status = eng::parseOptions(argc, argv, options)) return *status;
    eng::App app(std::move(options));
    return app.run([](eng::App& a) { content::setup(a.scenes()); });
}
