// The busiest-frame page: its program's lines go to the console.
window.Module = { print: function (text) { console.log(text); }, printErr: function (text) { console.warn(text); } };
