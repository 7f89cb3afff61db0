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

// The ending's two conversations, around the fade.
struct EndingLines {
    std::string CaughtYou;
    std::string Dots;
    std::string WaitAMinute;
    std::string NotTheMan;
    std::string What;
    std::string SupposedToBeHere;
    std::string Address;
    std::string OtherNumber;
    std::string WrongHouse;
    std::string ExplainYourself;
    std::string Commune;
    std::string Tree;
    std::string Sacred;
    std::string CutAnyway;
    std::string ReadyToFight;
    std::string ElderHeldBack;
    std::string TrackedDown;
    std::string OnlyToScare;
    std::string WrongAddress;
    std::string Sorry;
    std::string MustFindHim;
    std::string AreYouMad;
    std::string Huh;
    std::string NoBarging;
    std::string GetHurt;
    std::string WhatAboutHim;
    std::string ForgetHim;
    std::string TooYoung;
    std::string NotTheLaw;
    std::string RightWay;
    std::string WrongWay;
    std::string Enough;
    std::string LetMeSleep;
    std::string NeverAgain;
    std::string Thanks;
};

// The narration told when midnight comes.
struct TimeOverLines {
    std::string Midnight;
    std::string DoorOpens;
    std::string Searches;
    std::string Thud;
    std::string Dots;
    std::string Hospital;
    std::string CarriedOn;
    std::string Cane;
    std::string Doctor;
    std::string Christmas;
};

// The narration told after a wrong gift.
struct CaughtLines {
    std::string ClosesIn;
    std::string Thud;
    std::string Silence;
    std::string Dots;
    std::string Hospital;
    std::string CarriedOn;
    std::string Cane;
    std::string Doctor;
    std::string Christmas;
};

// Every line of the night's cutscenes, supplied by the scene.
struct CutsceneLines {
    IntroLines Intro;
    EndingLines Ending;
    TimeOverLines TimeOver;
    CaughtLines Caught;
};

}  // namespace rudire
