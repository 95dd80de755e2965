// Run before the game's code in the tools built for node: node has no
// navigator, which SDL's start of the joysticks asks for its gamepads.
if (typeof navigator === 'undefined') globalThis.navigator = {};
