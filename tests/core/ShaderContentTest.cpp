// Every shader pair the game builds a program from is in the content, declaring the uniforms the game sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/GLProgram.h"
#include "engine/GLProgramState.h"
#include "support/GameHarness.h"

namespace {

TEST(ShaderContent, EveryNamedPairGivesAProgramStateWithTheUniformsTheGameSets) {
    support::GameHarness game;
    engine::FileUtils::getInstance()->setSearchPaths({"res"});
    struct Pair {
        const char* fragment;
        std::vector<std::string> uniforms;
    };
    const std::vector<Pair> pairs = {
        {"shader/mix.fsh", {"sColor", "isLight", "weaponStatus"}},
        {"shader/shower.fsh", {"scale"}},
        {"shader/roundCorner.fsh", {}},      // the hub's and battle bars' avatar
        {"shader/gameItem.fsh", {"sColor"}}, // battle items
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.fragment);
        engine::GLProgramState* state = engine::GLProgramState::create("shader/normal.vsh", p.fragment);
        ASSERT_NE(state, nullptr);
        const std::string& source = state->getGLProgram()->getFragmentSource();
        EXPECT_NE(source.find("gl_FragColor"), std::string::npos);
        for (const std::string& u : p.uniforms)
            EXPECT_NE(source.find(" " + u + ";"), std::string::npos) << u;
    }
}

} // namespace
