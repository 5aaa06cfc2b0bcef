// SDL window, input and presentation.
