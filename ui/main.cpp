/*
 * Picks the window platform before the application exists, then runs it with the main form's
 * factory.
 */
#include <memory>

#include "ui/application.h"
#include "ui/platform_choice.h"
#include "ui/window/unit1.h"

int main(int argc, char* argv[]) {
    calc87::ChoosePlatform();
    calc87::Application app(argc, argv);
    return app.Run([] { return std::make_unique<calc87::TForm1>(); });
}
