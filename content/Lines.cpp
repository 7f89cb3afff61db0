#include "content/Lines.hpp"

namespace rudire::content {

namespace {

IntroLines Intro() {
    IntroLines l;
    l.WhoIsThere = "Who is making all that racket at this hour?";
    l.ThrowOut = "Whoever you are, I will throw you out\nby the scruff of your neck!";
    l.SpoiledNap = "I was having the loveliest nap, and now you\u2014";
    l.Wait = "... Wait.";
    l.NoGuests = "There are no guests booked tonight.";
    l.Listen = "Listen here, whoever you are!\nYou had better hear me well.";
    l.ToBed = "I am going back to bed.";
    l.StayOrGo = "Stay or go, I could not care less.";
    l.Trouble = "But wake me up once more,\nand there will be trouble.";
    l.NobodysFool = "I am nobody's fool.";
    l.WontOpen = "I am not opening that.";
    l.Silence = "...";
    l.Shoot = "Shoot.";
    return l;
}

}  // namespace

std::shared_ptr<const CutsceneLines> MakeCutsceneLines() {
    auto lines = std::make_shared<CutsceneLines>();
    lines->Intro = Intro();
    return lines;
}

}  // namespace rudire::content
