// A loadable module that loads cleanly but registers no wizard.
