// The presentation's files as the scene names them.
#ifndef POMREL_TESTS_SUPPORT_PRESENTATION_H
#define POMREL_TESTS_SUPPORT_PRESENTATION_H

const char* const kPresentationPicture = "quorvane.bmp";  // the picture on the quad
const char* const kSecondPicture = "boat.bmp";            // loaded, never drawn
const char* const kPresentationModule = "VELKO.IT";

#endif
