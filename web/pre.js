// The browser's platform side, run inside thrustwick.js before the program starts: the page's
// address becomes the command line and the player's folder lives in IndexedDB. (The sound
// starts at the first click, touch or key: SDL hands its audio context to emscripten's
// autoResumeAudioContext, linked in by cmake/WebBuild.cmake.)
//
// Address parameters (all optional; the program checks their values as on the command line):
//   ?trace            the frame trace, one JSON line per frame, on the console
//   ?seed=N           --seed N              ?frames=N   --frames N (then the end state)
//   ?start=SCENE      --start SCENE         ?autopilot  --autopilot
//   ?verbose          --verbose
//   ?input=TEXT       an input script (the desktop's --input format, lines split by newlines)
//   ?screenshot=N     a PNG of frame N at /screenshot-N.png in the page's file system
// The profile folder is always /profile and the picture keeps the design's proportions.
(function () {
  var PROFILE = '/profile';
  var params = new URLSearchParams(window.location.search);
  var args = ['--letterbox', '--profile-dir', PROFILE];
  var number = function (name) {
    var value = params.get(name);
    return value !== null && /^[0-9]+$/.test(value) ? value : null;
  };
  if (params.has('trace')) args.push('--trace', '/dev/stdout');
  if (number('seed') !== null) args.push('--seed', number('seed'));
  if (number('frames') !== null) args.push('--frames', number('frames'));
  if (params.has('start')) args.push('--start', params.get('start'));
  if (params.has('autopilot')) args.push('--autopilot');
  if (params.has('verbose')) args.push('--verbose');
  if (params.has('input')) args.push('--input', '/input.txt');
  if (number('screenshot') !== null) args.push('--screenshot', '/screenshot-' + number('screenshot') + '.png@' + number('screenshot'));
  Module['arguments'] = args;

  // Stores the player's folder in IndexedDB: one copy at a time, and one more after it when a
  // save came meanwhile, so the last save is always the one stored.
  var storing = false, again = false;
  Module['twStoresDone'] = 0;
  Module['twStoreProfile'] = function () {
    if (storing) { again = true; return; }
    storing = true;
    FS.syncfs(false, function (error) {
      storing = false;
      if (error) console.error('PROFILE: cannot store the profile in the browser: ' + error);
      else Module['twStoresDone']++;
      if (again) { again = false; Module['twStoreProfile'](); }
    });
  };

  var preRun = Module['preRun'] || [];
  Module['preRun'] = (typeof preRun === 'function' ? [preRun] : preRun).concat(function () {
    if (params.has('input')) FS.writeFile('/input.txt', params.get('input'));
    FS.mkdir(PROFILE);
    FS.mount(IDBFS, {}, PROFILE);
    addRunDependency('profile');
    FS.syncfs(true, function (error) {
      if (error) console.error('PROFILE: cannot read the stored profile: ' + error + '; starting without it');
      removeRunDependency('profile');
    });
  });
})();
