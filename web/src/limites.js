// How much of a route the page shows.
export const POINTS_DESSINES = 4000; // a long track is thinned to this, every inexact point kept
export const CONSTATS_LISTES = 200;  // the first points in question listed, the rest counted
export const TRIANGLES_MAX = 300;    // past this, the whole track is drawn as in question
// The routes' bytes the worker keeps, the most recent first, so that each is read
// from its file once: a batch of real routes fits, a route of a million points is
// read again rather than held twice.
export const ROUTES_GARDEES = 64 << 20;
