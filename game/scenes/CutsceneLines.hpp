#pragma once
#include <string>

namespace rudire {

// What is said in the intro, step by step; the wording is content, the steps are the intro's.
struct IntroLines {
    std::string WhoIsThere;
    std::string ThrowOut;
    std::string SpoiledNap;
    std::string Wait;
    std::string NoGuests;
    std::string Listen;
    std::string ToBed;
    std::string StayOrGo;
    std::string Trouble;
    std::string NobodysFool;
    std::string WontOpen;
    std::string Silence;
    std::string Shoot;
};

// Every line of the night's cutscenes, supplied by the scene.
struct CutsceneLines {
    IntroLines Intro;
};

}  // namespace rudire
