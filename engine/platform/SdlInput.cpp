/*
 * Gathers SDL events into key, movement, look and pointer state, and hands that state to the input
 * system once per Poll. Key changes from keyboard, mouse, pads and fingers wait in pending_ until
 * ApplyKeys turns them into presses and releases, with holders_ remembering what keeps each key
 * down. Movement keys, sticks and touches are read as they stand at the poll, while mouse and drag
 * travel adds up between polls and is used up by Look. Losing the window's focus queues a release
 * for everything held.
 */
#include "engine/platform/SdlInput.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.hpp"

namespace engine {

namespace {

// One unit of a look axis is ten pixels of mouse travel.
constexpr float kMouseAxisPerPixel = 0.1f;
// A stick held fully over turns the view by this many look-axis units a second.
constexpr float kStickLookPerSecond = 60;
// Stick travel below this fraction is a resting stick's drift.
constexpr float kDeadZone = 0.2f;
// A stalled frame must not fling the view.
constexpr float kMaxFrameTime = 0.25f;

struct MovementKey {
    SDL_Scancode scancode;
    Vector2 direction;
};
// These keys feed only the movement axes; KeyFor has no entry for them. Both keys of a direction
// may be down at once, and Movement clamps the sum.
constexpr std::array<MovementKey, 8> kMovementKeys{{
    {SDL_SCANCODE_W, {0, 1}},
    {SDL_SCANCODE_UP, {0, 1}},
    {SDL_SCANCODE_S, {0, -1}},
    {SDL_SCANCODE_DOWN, {0, -1}},
    {SDL_SCANCODE_A, {-1, 0}},
    {SDL_SCANCODE_LEFT, {-1, 0}},
    {SDL_SCANCODE_D, {1, 0}},
    {SDL_SCANCODE_RIGHT, {1, 0}},
}};

bool IsMovementKey(SDL_Scancode scancode) {
    return std::any_of(kMovementKeys.begin(), kMovementKeys.end(),
                       [scancode](const MovementKey& m) { return m.scancode == scancode; });
}

std::optional<KeyCode> KeyFor(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_X:
            return KeyCode::X;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        default:
            return std::nullopt;
    }
}

struct PadButton {
    SDL_GameControllerButton button;
    KeyCode key;
};
// Pad buttons share key codes with the keyboard and mouse. Two of them give LeftShift, which
// therefore stays down until both are up.
constexpr std::array<PadButton, 6> kPadButtons{{
    {SDL_CONTROLLER_BUTTON_A, KeyCode::Mouse0},
    {SDL_CONTROLLER_BUTTON_B, KeyCode::LeftControl},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyCode::LeftShift},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, KeyCode::LeftShift},
    {SDL_CONTROLLER_BUTTON_START, KeyCode::Escape},
    {SDL_CONTROLLER_BUTTON_Y, KeyCode::X},
}};

std::optional<KeyCode> KeyFor(SDL_GameControllerButton button) {
    for (const PadButton& b : kPadButtons)
        if (b.button == button) return b.key;
    return std::nullopt;
}

// The button takes the low eight bits and the pad the bits above, so the same button on two pads
// makes two holders. Button 3 of pad 2 gives 2 * 256 + 3 = 515.
int64_t PadHolderId(SDL_JoystickID pad, int button) {
    return static_cast<int64_t>(pad) << 8 | button;
}

// Radial, and rescaled so that the stick still reaches full deflection.
Vector2 WithoutDeadZone(Vector2 stick) {
    // A deflection of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 in the same direction. A corner position
    // longer than 1 is cut to 1, and a centred stick returns before the division by its length.
    const float length = glm::length(stick);
    if (length <= kDeadZone) return {0, 0};
    const float scaled = std::min((length - kDeadZone) / (1 - kDeadZone), 1.0f);
    return stick * (scaled / length);
}

float StickValue(Sint16 value) {
    // The lowest value, -32768, would come out slightly below -1 without the clamp.
    return std::clamp(value / 32767.0f, -1.0f, 1.0f);
}

double Now() {
    return Engine::HasCurrent() ? Engine::Current().unscaledTime() : 0.0;
}

}  // namespace

SdlInput::SdlInput(InputSystem& input) : input_(input), lastPoll_(Now()) {
    input_.AddSource(*this);
}

SdlInput::~SdlInput() {
    // Leaves the input system first, then closes the pads while the controller subsystem is still
    // up.
    input_.RemoveSource(*this);
    for (auto& [id, pad] : pads_)
        if (pad.handle) SDL_GameControllerClose(pad.handle);
    // SDL counts subsystem starts, so only a start made by OpenGamepads is given back here.
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::OpenGamepads() {
    if (padsStarted_) return;
    // A failed start leaves the flag false, so a later call tries again.
    padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void SdlInput::SetWindowSize(int width, int height) {
    // An empty size keeps the last usable one, since the aspect and the mouse positions divide by
    // it.
    if (width <= 0 || height <= 0) return;
    windowSize_ = {static_cast<float>(width), static_cast<float>(height)};
    touch_.SetAspect(windowSize_.x / windowSize_.y);
}

void SdlInput::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key);
            break;
        case SDL_MOUSEMOTION:
            HandleMouseMotion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleMouseButton(event.button);
            break;
        case SDL_WINDOWEVENT:
            HandleWindow(event.window);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            PadAdded(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            PadRemoved(event.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            HandlePadAxis(event.caxis);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            HandlePadButton(event.cbutton);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event.tfinger);
            break;
        default:
            break;
    }
}

void SdlInput::HandleKey(const SDL_KeyboardEvent& event) {
    // Auto-repeat is no new press; the key already has its holder.
    if (event.repeat) return;
    const bool down = event.type == SDL_KEYDOWN;
    const SDL_Scancode scancode = event.keysym.scancode;
    if (down) touch_.Hide();
    // Movement keys bypass the queue, so one pressed and released between two polls moves nothing.
    if (down && IsMovementKey(scancode)) movementKeys_.insert(scancode);
    if (!down) movementKeys_.erase(scancode);
    Queue(KeyFor(scancode), {Holder::Device::Keyboard, scancode}, down);
}

// SDL also reports touches as mouse events; the fingers are handled as fingers.
void SdlInput::HandleMouseMotion(const SDL_MouseMotionEvent& event) {
    if (event.which == SDL_TOUCH_MOUSEID) return;
    touch_.Hide();
    // SDL counts y downwards and the look axis upwards, hence the minus. Travel adds up until Look
    // takes it: 30 pixels to the right make 3 units.
    mouseLook_ += Vector2{event.xrel, -event.yrel} * kMouseAxisPerPixel;
    PointAt(Vector2{event.x, event.y} / windowSize_);
}

void SdlInput::HandleMouseButton(const SDL_MouseButtonEvent& event) {
    if (event.which == SDL_TOUCH_MOUSEID || event.button != SDL_BUTTON_LEFT) return;
    touch_.Hide();
    PointAt(Vector2{event.x, event.y} / windowSize_);
    Queue(KeyCode::Mouse0, {Holder::Device::Mouse, event.button},
          event.type == SDL_MOUSEBUTTONDOWN);
}

void SdlInput::HandleWindow(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) SetWindowSize(event.data1, event.data2);
    if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) LetGoOfEverything();
}

// An unfocused window hears no releases, so nothing may stay held: no run key, no stick.
void SdlInput::LetGoOfEverything() {
    std::set<std::pair<KeyCode, Holder>> held;
    for (size_t k = 0; k < holders_.size(); ++k)
        for (const Holder& h : holders_[k])
            held.insert({static_cast<KeyCode>(k), h});
    // Presses still waiting are not in holders_ yet. Without this pass they would be applied at
    // the next poll and stay held, with no release to follow.
    for (const KeyEvent& e : pending_)
        if (e.down) held.insert({e.key, e.holder});
    // The releases queue up behind those presses, so each key still goes down before it comes up.
    for (const auto& [key, holder] : held)
        Queue(key, holder, false);
    movementKeys_.clear();
    for (auto& [id, pad] : pads_)
        pad.move = pad.look = {0, 0};
    touch_.LiftAll();
}

// SDL names an added pad by device index but every later event by instance id, so the map is keyed
// by the instance id.
void SdlInput::PadAdded(int deviceIndex) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) return;
    // The entry may already exist without a handle, because axis and button events create one for
    // a pad they do not know.
    Pad& pad = pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle))];
    // A pad already open is opened again by SDL's count; keep one hold on it.
    if (pad.handle)
        SDL_GameControllerClose(handle);
    else
        pad.handle = handle;
}

void SdlInput::PadRemoved(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    if (it->second.handle) SDL_GameControllerClose(it->second.handle);
    pads_.erase(it);
    // Its buttons come up with it; a release of a button not held changes nothing.
    for (const PadButton& b : kPadButtons)
        Queue(b.key, {Holder::Device::Pad, PadHolderId(id, b.button)}, false);
}

// Stores the raw deflection. The dead zone is radial and needs both axes, so it is applied when
// the stick is read.
void SdlInput::HandlePadAxis(const SDL_ControllerAxisEvent& event) {
    Pad& pad = pads_[event.which];
    const float value = StickValue(event.value);
    switch (event.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            pad.move.x = value;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            pad.move.y = value;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            pad.look.x = value;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            pad.look.y = value;
            break;
        default:
            break;
    }
}

void SdlInput::HandlePadButton(const SDL_ControllerButtonEvent& event) {
    pads_.try_emplace(event.which);
    const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
    if (down) touch_.Hide();
    const auto button = static_cast<SDL_GameControllerButton>(event.button);
    Queue(KeyFor(button), {Holder::Device::Pad, PadHolderId(event.which, button)}, down);
}

void SdlInput::HandleFinger(const SDL_TouchFingerEvent& event) {
    // SDL can also report the mouse as a touch; those events are already handled as mouse events.
    if (event.touchId == SDL_MOUSE_TOUCHID) return;
    // Set before FingerDown, which decides the finger's role.
    touch_.SetPointerMode(input_.lockState != CursorLockMode::Locked);
    const Vector2 at{event.x, event.y};
    const Holder holder{Holder::Device::Finger, event.fingerId};
    if (event.type == SDL_FINGERDOWN) {
        const TouchRole role = touch_.FingerDown(event.fingerId, at);
        if (role == TouchRole::Pointer) PointAt(at);
        Queue(KeyOf(role), holder, true);
        return;
    }
    // A lift carries a position too, so it is applied as a last motion before the finger goes up.
    touch_.FingerMotion(event.fingerId, at);
    if (auto pointer = touch_.pointer()) PointAt(*pointer);
    if (event.type == SDL_FINGERUP) Queue(KeyOf(touch_.FingerUp(event.fingerId)), holder, false);
}

void SdlInput::Queue(std::optional<KeyCode> key, Holder holder, bool down) {
    // Inputs that map to no key end here. The rest wait for ApplyKeys, so keys change only during
    // a poll.
    if (key) pending_.push_back({*key, holder, down});
}

void SdlInput::PointAt(Vector2 normalised) {
    // Takes a position as a fraction of the window, which is what SDL gives for fingers; mouse
    // positions are divided by the window size first.
    pointer_ = normalised * PointerSpace(windowSize_);
}

void SdlInput::Poll(InputSystem& input) {
    touch_.SetPointerMode(input.lockState != CursorLockMode::Locked);
    ApplyKeys(input);
    const Vector2 move = Movement();
    input.AddAxis(Axis::Horizontal, move.x);
    input.AddAxis(Axis::Vertical, move.y);
    // FrameTime restarts its clock on each call, so it must be called just once per poll.
    const Vector2 look = Look(FrameTime());
    input.AddAxis(Axis::MouseX, look.x);
    input.AddAxis(Axis::MouseY, look.y);
    input.SetPointerSpace(PointerSpace(windowSize_));
    // Nothing is sent until something has pointed; after that the last position is repeated at
    // every poll.
    if (pointer_) input.SetPointer(*pointer_);
}

// A key that went down this frame keeps its further events for the next frame, so that a press
// and release between two frames still shows as down, then up.
void SdlInput::ApplyKeys(InputSystem& input) {
    std::array<bool, static_cast<size_t>(KeyCode::Count)> wentDown{};
    std::vector<KeyEvent> later;
    // Emptying pending_ first lets the loop run over its own copy. For down, up, down of one key,
    // this poll presses it and keeps the other two; the next poll releases it and presses it
    // again.
    for (const KeyEvent& e : std::exchange(pending_, {})) {
        const auto k = static_cast<size_t>(e.key);
        if (wentDown[k]) {
            later.push_back(e);
            continue;
        }
        std::set<Holder>& holders = holders_[k];
        // Only the first holder presses the key. A repeated down from the same holder is refused
        // by the set, and a second holder merely joins.
        if (e.down && holders.insert(e.holder).second && holders.size() == 1) {
            input.Press(e.key);
            wentDown[k] = true;
        }
        // The key comes up when its last holder leaves. A release from something that was not
        // holding it erases nothing and is ignored, which PadRemoved and LetGoOfEverything rely
        // on.
        if (!e.down && holders.erase(e.holder) && holders.empty()) input.Release(e.key);
    }
    // Kept events go ahead of whatever arrives before the next poll, so each key's events stay in
    // order.
    pending_ = std::move(later);
}

Vector2 SdlInput::Movement() const {
    Vector2 move{0, 0};
    for (const MovementKey& m : kMovementKeys)
        if (movementKeys_.contains(m.scancode)) move += m.direction;
    // Pads report down as positive.
    for (const auto& [id, pad] : pads_)
        move += WithoutDeadZone(pad.move) * Vector2{1, -1};
    move += touch_.stick();
    // Each axis is clamped by itself: W with Up gives 1, not 2, while W with D stays at (1, 1).
    // Opposite keys cancel out.
    return glm::clamp(move, Vector2{-1, -1}, Vector2{1, 1});
}

Vector2 SdlInput::Look(float frameTime) {
    Vector2 look = std::exchange(mouseLook_, {0, 0});
    // A stick sets a turning speed, so it is scaled by time, unlike mouse travel, which is already
    // a distance. Held fully over for a frame of 1/60 second, it adds 60 / 60 = 1 unit.
    for (const auto& [id, pad] : pads_)
        look += WithoutDeadZone(pad.look) * Vector2{1, -1} * (kStickLookPerSecond * frameTime);
    // A drag across the touch screen turns as far as the mouse across the reference screen.
    const Vector2 drag = touch_.TakeLook();
    look += drag * Vector2{kPointerWidth, -kPointerHeight} * kMouseAxisPerPixel;
    return look;
}

float SdlInput::FrameTime() {
    const double now = Now();
    const double elapsed = now - std::exchange(lastPoll_, now);
    // A two-second stall counts as 0.25, so a full stick adds at most 60 * 0.25 = 15 units in one
    // poll. A clock that went backwards counts as zero.
    return std::clamp(static_cast<float>(elapsed), 0.0f, kMaxFrameTime);
}

}  // namespace engine
