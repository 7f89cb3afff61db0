/*
 * Fills in the wording of the cutscenes, one function for each group of lines, and hands the four
 * groups over as a single shared object. Lines are reached by field, so the order of the
 * assignments here has no effect on the order in which they are spoken. A \n inside a line starts
 * a new row of the same line.
 */
#include "content/Lines.hpp"

namespace rudire::content {

namespace {

// One speaker talks to someone she can't see. The Silence line is only dots, a pause before the
// last word.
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

// A conversation between two speakers, in which many lines answer the one before. The text doesn't
// say who is talking, so check the neighbouring lines before rewording one.
EndingLines Ending() {
    EndingLines l;
    l.CaughtYou = "HA! Got you now, you thief!\nYou are not getting away thi\u2014";
    l.Dots = "...";
    l.WaitAMinute = "Hold on. Wait a minute.";
    // The same name comes up again in SupposedToBeHere; change both together.
    l.NotTheMan = "You are not Gregor Hallow.";
    l.What = "... What?!";
    l.SupposedToBeHere = "Gregor Hallow was supposed to be here.\nAnd you are definitely not him.";
    l.Address = "He lives right here, at 14 Birchwood Lane.";
    // The same street as in the Address line with the two digits of the number swapped. The
    // WrongHouse line depends on that mix-up, so the numbers must stay each other's reverse.
    l.OtherNumber = "Young man, this is 41 Birchwood Lane.";
    // The pause and the realisation share one line, so they can't be timed apart.
    l.WrongHouse = "...\nOh no. I broke into the wrong house.";
    l.ExplainYourself = "You had better explain yourself, or else.";
    l.Commune = "I live out in the woods, in a commune with my family.";
    l.Tree = "A man came and wanted to cut down one of our trees.";
    l.Sacred = "We told him that tree was sacred to us.";
    l.CutAnyway = "He cut it down anyway.";
    l.ReadyToFight = "I was ready to fight him,\nright there and then.";
    l.ElderHeldBack = "But our elder held me back.\n\"Not like this, Daduzo,\" she said.";
    l.TrackedDown = "So I tracked him down on my own\nand found out his name.";
    l.OnlyToScare = "I only meant to give him a fright,\nnothing more.";
    l.WrongAddress = "But I went to the wrong address.";
    l.Sorry = "I am so sorry, ma'am.\nI never meant to frighten you.";
    l.MustFindHim = "Now I have to go and find him.";
    l.AreYouMad = "Are you out of your mind?\nYou will do no such thing!";
    l.Huh = "Huh?";
    l.NoBarging = "You do not go barging into people's homes.";
    l.GetHurt = "You could get yourself hurt.";
    l.WhatAboutHim = "But what about him?";
    l.ForgetHim = "Forget about him.";
    l.TooYoung = "You are too young to see it yet.";
    l.NotTheLaw = "You do not take the law into your own hands.";
    l.RightWay = "There is a right way to set things right, and a wrong way.";
    l.WrongWay = "Breaking into houses is the wrong way.";
    l.Enough = "I have had quite enough for one night.";
    l.LetMeSleep = "Now go home and let an old woman sleep.";
    l.NeverAgain = "And never do this again.";
    l.Thanks = "I won't. I promise.\nThank you, ma'am.";
    return l;
}

// Told by a narrator, for the night that runs on to midnight.
TimeOverLines TimeOver() {
    TimeOverLines l;
    l.Midnight = "The clock struck midnight.";
    l.DoorOpens = "Then the front door creaked open.";
    l.Searches = "The intruder crept down the hallway, searching for whoever lived there.";
    l.Thud = "His search ended with a loud thud.";
    l.Dots = "...";
    l.Hospital = "Rudire drove him to the hospital herself.";
    l.CarriedOn = "Then she went back home and carried on with her night.";
    l.Cane = "Her cane had knocked him clean out.";
    l.Doctor = "The doctor tried everything, but could not wake him.";
    l.Christmas = "He slept until long after Christmas.";
    return l;
}

// Tells nearly the same story as TimeOver from the thud onwards, but with its own wording and a
// different start. The texts are separate, so an edit to one has to be repeated in the other if
// both should change.
CaughtLines Caught() {
    CaughtLines l;
    l.ClosesIn = "The intruder closed in on Rudire.";
    l.Thud = "A single loud thud rang through the night.";
    l.Silence = "Then all was quiet again.";
    l.Dots = "...";
    l.Hospital = "Rudire dropped the intruder off at the hospital.";
    l.CarriedOn = "Then she went on with her night.";
    l.Cane = "Her cane had knocked him out cold.";
    l.Doctor = "The doctor could not wake him.";
    l.Christmas = "He woke only long after Christmas.";
    return l;
}

}  // namespace

// Filled while still mutable, then returned as pointer to const so that callers can read the lines
// but not alter them. A further call builds a new, separate set.
std::shared_ptr<const CutsceneLines> MakeCutsceneLines() {
    auto lines = std::make_shared<CutsceneLines>();
    lines->Intro = Intro();
    lines->Ending = Ending();
    lines->TimeOver = TimeOver();
    lines->Caught = Caught();
    return lines;
}

}  // namespace rudire::content
