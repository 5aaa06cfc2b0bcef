// The game's page with an empty program: it paints the canvas once and says
// it has started, so the browser bench can set the game's start-up beside
// what a page of this kind costs anyway.

#include <emscripten.h>

int main() {
    EM_ASM({
        var canvas = document.getElementById("canvas");
        var context = canvas.getContext("2d");
        context.fillStyle = "#808080";
        context.fillRect(0, 0, canvas.width, canvas.height);
        if (Module.grostanStarted) Module.grostanStarted();
    });
    return 0;
}
