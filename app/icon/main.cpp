// Writes the desktop icon: Rudire's portrait, as the dialogue box shows her.
#include <iostream>
#include <string>

#include "app/Screenshot.hpp"
#include "content/Portraits.hpp"

// Passes the portrait texture's pixels and size straight to the screenshot writer; exits with 2 on
// wrong usage, 1 when saving fails.
int main(int argc, char** argv) {
    // The program's own name counts too, so 2 means exactly one argument.
    if (argc != 2) {
        std::cerr << "usage: rudire_icon FILE.png\n";
        return 2;
    }
    const engine::SpritePtr sprite = rudire::content::MakeRudirePortrait();
    const engine::Texture& portrait = *sprite->texture;
    std::string error;
    if (!rudire::app::SaveScreenshot(argv[1], portrait.pixels, portrait.width, portrait.height,
                                     error)) {
        std::cerr << "rudire_icon: " << error << '\n';
        return 1;
    }
    return 0;
}
