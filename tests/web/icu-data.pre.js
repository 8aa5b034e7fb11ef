// Under node the program's environment is emscripten's own, not the process's: hand ICU_DATA on.
Module.preRun = [].concat(Module.preRun || [], () => {
  if (process.env.ICU_DATA) ENV.ICU_DATA = process.env.ICU_DATA;
});
